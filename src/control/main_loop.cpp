#include "control/program.h"
