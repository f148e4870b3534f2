// The renderer: 94-pixel blocks with recursive subdivision, interruptible and resumable.
#pragma once

#include "render/block_walk.h"
#include "shared/render_cursor.h"

// Renders from the cursor on, returning when the picture is complete or a key or a mouse
// button interrupted it (abortFlag = 1, the cursor on the interrupted block).
void renderView(RenderCursor& cursor, float colourCount);
void renderBlock(float x, float y, float size);
