#include "services/keyboard.h"

#include "backend/backend.h"
#include "services/stop.h"

std::string readKey() {
  checkBreak();
  return backend().takeKey();
}

void KeyboardBuffer::push(std::string_view key) {
  if (keys_.size() < capacity) keys_.emplace_back(key);
}

std::string KeyboardBuffer::take() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}
