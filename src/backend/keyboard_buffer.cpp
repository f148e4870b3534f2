/*
 * Hands keys back oldest first; a full buffer drops the new key.
 */
#include "backend/keyboard_buffer.h"

#include <utility>

void KeyboardBuffer::push(std::string_view key) {
  if (keys_.size() < capacity) keys_.emplace_back(key);
}

std::string KeyboardBuffer::take() {
  if (keys_.empty()) return {};
  // Moved out first, because pop_front destroys the element.
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}
