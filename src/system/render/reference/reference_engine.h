// The reference engine: every pixel evaluated where the block walk reaches it. It defines the
// pixels, polls and cursor that every engine gives.
#pragma once

#include "state/render_cursor.h"

// One block with its subdivisions, from its top-left corner.
void renderBlock(float x, float y, float size);

// The scan of renderView from the cursor on, once the render has been set up.
void renderReference(RenderCursor& cursor);
