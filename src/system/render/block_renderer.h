// The renderer: 94-pixel blocks with recursive subdivision, interruptible and resumable, by the
// engine chosen (render_engine.h).
#pragma once

#include "state/render_cursor.h"

// Renders from the cursor on, returning when the picture is complete or a key or a mouse
// button interrupted it (abortFlag = 1, the cursor on the interrupted block).
void renderView(RenderCursor& cursor, float colourCount);
