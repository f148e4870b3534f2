// Hands the compiled-in icon to SDL, which passes it on to the window manager.
#include "window/window_icon.h"

void setWindowIcon(SDL_Window* window) {
  // SDL copies the pixels for the window manager; the surface only borrows them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(windowIconPixels), windowIconWidth, windowIconHeight, 32,
      windowIconWidth * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
