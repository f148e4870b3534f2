// The window's own icon: the installed 64 x 64 icon compiled into the program, so that task
// bars show it also where no desktop entry names the window.
#pragma once

#include <SDL.h>

// Its pixels in rows from the top, four bytes each: red, green, blue, alpha.
extern const int windowIconWidth;
extern const int windowIconHeight;
extern const unsigned char windowIconPixels[];

// Gives the window the icon; a window that cannot take it goes without.
void setWindowIcon(SDL_Window* window);
