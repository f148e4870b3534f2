// Texts of a fixed width: a longer text is cut, a shorter one padded with blanks.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

std::string withoutTrailingBlanks(std::string_view text);

template <std::size_t N>
class FixedText {
 public:
  FixedText() { chars_.fill('\0'); }
  FixedText& operator=(std::string_view text) {
    chars_.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), N), chars_.begin());
    return *this;
  }
  // All N characters, trailing blanks included.
  std::string str() const { return std::string(chars_.begin(), chars_.end()); }
  std::string trimmed() const { return withoutTrailingBlanks(str()); }

 private:
  std::array<char, N> chars_;
};
