// The pop-up of three items opened after a selection.
#pragma once

#include <cstdint>

// 18 "APIE PROGRAMA", 19 "PIESIMO SAVYBES", 20 "BAIGTI", 21 when nothing was chosen. The
// picture under the menu is put back and the pointer is hidden on return.
std::int16_t runMainMenu();
void drawMainMenu();
