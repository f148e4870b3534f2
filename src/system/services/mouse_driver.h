// The mouse driver's parts for the other services: its state at the program's start, and the
// poll of the front end behind its status call.
#pragma once

#include "backend/backend.h"

void resetMouseDriver();

// One poll of the front end, given what the program is at; the answer's break and close take
// effect at the program's next step, its end at once. Gives the mouse reading.
MouseReading pollFrontEnd();
