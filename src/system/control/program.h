// The program's entry and its main loop.
#pragma once

#include "render/block_renderer.h"

// Allocates the save area, runs the program and ends it with exit status 0.
void programEntry();
void runProgram();

// Where the main loop's render continues, for reports on a running program.
const RenderCursor& mainLoopCursor();
