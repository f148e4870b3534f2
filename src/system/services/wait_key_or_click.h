// The waits for the user: for a key or a mouse button, and for the buttons to come up. Each
// polls with the pointer shown.
#pragma once

#include <string>

// Until a key comes or a button is down: key holds the key ("" if a button ended the wait),
// buttons, x and y the last status read.
void waitForKeyOrButton(float& buttons, float& x, float& y, std::string& key);

// Until no button is down; buttons, x and y hold the last status read.
void waitForRelease(float& buttons, float& x, float& y);

// waitForKeyOrButton, then after a button waitForRelease.
// On return key holds the key that ended the wait ("" if a button did), buttons the buttons
// seen at the press, and x, y the position of the last status read. The pointer is left shown.
void waitKeyOrClick(float& buttons, float& x, float& y, std::string& key);
