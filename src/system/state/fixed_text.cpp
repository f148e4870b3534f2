/*
 * Strips blanks at the end only; a text of nothing but blanks becomes empty.
 */
#include "state/fixed_text.h"

std::string withoutTrailingBlanks(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}
