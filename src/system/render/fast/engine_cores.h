// The cores the fast engine renders on. On one core it counts on the rendering thread itself,
// without workers; on more, workers count ahead.
#pragma once

// Those the process may run on, unless set; one where there are no threads. The workers are
// started by the first render that has them, as many as the cores give then, and kept.
int fastEngineCores();
// Sets the cores; 0 gives those the process may run on again.
void setFastEngineCores(int cores);
