// The renderer: 94-pixel blocks with recursive subdivision, interruptible and resumable.
#pragma once

// The top-left corner of the next 94-pixel block to render.
struct RenderCursor {
  float x = 0, y = 0;
};

// The cursor position of a screen window edge. An edge beyond the 32-bit range (a typed
// " 1D+99") stands at the largest 32-bit real of its sign, far off the screen either way.
float cursorPosition(double edge);

// Renders from the cursor on, returning when the picture is complete or a key or a mouse
// button interrupted it (abortFlag = 1, the cursor on the interrupted block).
void renderView(RenderCursor& cursor, float colourCount);
void renderBlock(float x, float y, float size);
