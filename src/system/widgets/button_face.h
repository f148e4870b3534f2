// Grey button faces of widgets and their press animation. Widgets are given by their index in
// the widget table; the pointer must be hidden, except for clickButton, which hides it itself.
#pragma once

// The caption, printed on black beforehand, ends up on grey inside a raised frame.
void drawButtonFace(int index);
// The interior moves one pixel down inside a sunken frame.
void pressButton(int index);
// The interior moves back up inside a raised frame.
void releaseButton(int index);
// Presses the button, waits with the pointer shown until no mouse button is down, releases it.
// The pointer is hidden on return.
void clickButton(int index);
