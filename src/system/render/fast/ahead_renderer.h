// The fast engine: worker threads count the pixels of the root blocks ahead, in 4-wide vectors,
// while the calling thread walks the blocks as the reference does, plotting, filling and
// polling in the same order with what the workers have ready. An interrupt parks the workers;
// a resume with the same parameters takes the root blocks they completed as they are. On one
// core (engine_cores.h) the calling thread counts the blocks itself as its walk needs them.
#pragma once

#include "state/render_cursor.h"

// The scan of renderView from the cursor on, once the render has been set up.
void renderAhead(RenderCursor& cursor);
