// The keyboard: key texts and the keyboard buffer that holds keys until they are read.
#pragma once

#include <deque>
#include <string>
#include <string_view>

// "" when no key is waiting; one character for a key with a character code; NUL followed by
// the scan code for a key without one (Left arrow is NUL + 75).
std::string readKey();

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

// Keys typed and not yet read. Like a PC's, it holds 15 keys; further keys are lost.
class KeyboardBuffer {
 public:
  static constexpr std::size_t capacity = 15;
  void push(std::string_view key);
  std::string take();
  void clear() { keys_.clear(); }
  bool empty() const { return keys_.empty(); }

 private:
  std::deque<std::string> keys_;
};
