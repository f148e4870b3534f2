// Where the render goes on: kept by the main loop from pass to pass, moved on by the renderer.
#pragma once

// The top-left corner of the next 94-pixel block to render.
struct RenderCursor {
  float x = 0, y = 0;
};
