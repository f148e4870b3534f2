// The keyboard buffer a front end keeps its keys in until the program reads them.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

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
