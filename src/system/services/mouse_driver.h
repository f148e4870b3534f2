// The mouse driver's own state, for the program's start.
#pragma once

void resetMouseDriver();
