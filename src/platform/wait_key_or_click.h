// The dialogs' wait: for a key or a mouse button, then for the buttons to come up.
#pragma once

#include <string>

// On return key holds the key that ended the wait ("" if a button did), buttons the buttons
// seen at the press, and x, y the position of the last status read. The pointer is left shown.
void waitKeyOrClick(float& buttons, float& x, float& y, std::string& key);
