// The dialog's field texts kept for a cancel, and the defaults.
#pragma once

#include "state/widget_table.h"

// The texts of the fields without trailing blanks, and the draw mode.
extern FieldTexts& backupTexts;

void saveFieldTexts();
// Puts the backup into the fields and the draw mode and sets cancelFlag; draws nothing.
void restoreFieldTexts();
// Loads the default texts into the fields and the draw mode and shows them.
void resetFieldTexts();
