#include "platform/number_text.h"
