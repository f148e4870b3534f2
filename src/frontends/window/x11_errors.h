// Errors of the X window system that the window may safely ignore.
#pragma once

// SDL ends the window's wait for events by sending the window an event over a second
// connection to the X server, which the server may carry out only after a closing window
// has been destroyed. The refusal that comes back would make Xlib end the process when SDL
// closes that connection; it is dropped here, every other error goes on as before.
void ignoreWakeupsOfDestroyedWindows();
