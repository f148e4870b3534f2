// Starts SDL's video on a display that can show the window. Left to itself, SDL goes on from
// X11 and Wayland to drivers that show nothing (drawing off the screen), and the viewer would
// run unseen until killed; so only the displays the environment names are tried, or the one
// driver SDL_VIDEODRIVER asks for.
#pragma once

#include <string>

// "" once the video runs; otherwise one line saying that no display was found and naming what
// was tried.
std::string startVideo();
