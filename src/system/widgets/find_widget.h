// Which control a click or a key chose.
#pragma once

#include <cstdint>
#include <string>

// Searches the menu items 18 to 20 when kind is "main", the dialog's widgets 1 to 17
// otherwise: by the key when key is not empty, else by the pointer strictly inside a
// rectangle. A hit puts the widget's kind (all 5 characters) into kind; index is the widget
// found, or one past the range.
void findWidget(float x, float y, const std::string& key, std::string& kind, std::int16_t& index);
