// A backend for tests of single services, for the benchmark and for the fuzzers: input given up
// front or brought by a hook at each poll, reports kept.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/keyboard_buffer.h"

class TestBackend : public Backend {
 public:
  // Readings handed out one per poll; the last one stays once the list is used up.
  std::deque<MouseReading> readings;
  MouseReading current;
  KeyboardBuffer keys;
  float clock = 43200;
  int polls = 0;
  std::string reports;
  // Called at every poll, before the reading is taken; the poll's context is in context.
  std::function<void(TestBackend&)> onPoll;
  const PollContext* context = nullptr;
  // A program still running after this many polls is ended with pollLimitStatus.
  int pollLimit = 2'000'000;
  static constexpr int pollLimitStatus = 99;

  PollAnswer pollMouse(const PollContext& context) override;
  std::string takeKey() override { return keys.take(); }
  void flushKeys() override { keys.clear(); }
  float clockSeconds() override { return clock; }
  void pauseBriefly() override {}
  void reportStop(std::string_view report) override { reports += report; }
};
