// The keyboard: the key texts, and the keys read from the front end's keyboard buffer.
#pragma once

#include <string>

#include "backend/key_text.h"

// "" when no key is waiting; else the key's text (backend/key_text.h).
std::string readKey();
