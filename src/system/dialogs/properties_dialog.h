// The drawing-properties dialog: ten numeric fields, the draw mode and three push buttons.
#pragma once

// Draws the dialog over the picture from the field texts and drawMode, runs it and puts the
// picture back. The pointer is hidden on return.
void runPropertiesDialog();
void drawPropertiesLabels();
