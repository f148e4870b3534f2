// Whether something on the desktop carries out the fullscreen state that SDL asks for. On X11
// that is the window manager's work, and a bare X server has none.
#pragma once

#include <SDL.h>

// True where the window manager of the window's X display takes windows to the fullscreen state
// (_NET_WM_STATE_FULLSCREEN), and on displays other than X11, whose compositors always do.
bool desktopFillsDisplay(SDL_Window* window);
