// The dialog's field texts kept for a cancel, and the defaults.
#pragma once

#include <array>
#include <string>

// 1 to 10: the texts of fields 1 to 10 without trailing blanks; 11: the draw mode.
extern std::array<std::string, 12> backupTexts;

void saveFieldTexts();
// Puts the backup into the fields and the draw mode and sets cancelFlag; draws nothing.
void restoreFieldTexts();
// Loads the default texts into the fields and the draw mode and shows them.
void resetFieldTexts();
