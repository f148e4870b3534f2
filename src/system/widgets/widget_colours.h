// The colours the widgets draw their frames and faces with, as indices of the 16-colour palette.
#pragma once

namespace widgetColour {

constexpr double grey = 7;
constexpr double darkGrey = 8;
constexpr double white = 15;

}  // namespace widgetColour
