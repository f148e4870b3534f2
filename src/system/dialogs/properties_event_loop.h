// The running dialog: the blinking text cursor, keys to the active field, clicks on fields
// and buttons, and the two ways out.
#pragma once

// Returns when the dialog is accepted ("Vykdyk" or the right button: texts and draw mode as
// edited) or cancelled (Esc or "Atsauk": the backup restored, cancelFlag 1).
void propertiesEventLoop();
