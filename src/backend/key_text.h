// Key texts, as the program reads keys and a front end gives them: one character for a key
// with a character code; NUL followed by the scan code for a key without one (Left arrow is
// NUL + 75).
#pragma once

#include <string>

// Key texts of the keys that have no character code.
namespace keyText {
inline const std::string left{'\0', char(75)};
inline const std::string right{'\0', char(77)};
inline const std::string up{'\0', char(72)};
inline const std::string down{'\0', char(80)};
inline const std::string home{'\0', char(71)};
inline const std::string end{'\0', char(79)};
inline const std::string del{'\0', char(83)};
inline const std::string pageUp{'\0', char(73)};
inline const std::string pageDown{'\0', char(81)};
inline const std::string insert{'\0', char(82)};
// F1 to F10 are NUL + 59 to 68.
inline std::string function(int n) {
  return std::string{'\0', char(58 + n)};
}
}  // namespace keyText
