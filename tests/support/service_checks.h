// Checks for single screen services: run on the screen as the program sets it up, and stop
// with a failure report.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "services/stop.h"
#include "support/screen_fixture.h"

// Runs the code on a fresh 640 x 480 screen with its 80 x 60 grid; the code must not stop the
// program. The screen stays as the code left it.
inline void drawOnFreshScreen(const std::function<void()>& code) {
  TestBackend b;
  EXPECT_EQ(onFreshScreen(b, code), 0) << b.reports;
}

// Whether the code, run on a fresh screen, stops the program with the failure report of this
// message. The report's closing prompt gets its key from the first poll.
inline testing::AssertionResult stopsWithFailure(const std::string& message,
                                                 const std::function<void()>& code) {
  TestBackend b;
  b.onPoll = [](TestBackend& t) { t.keys.push("x"); };
  const int status = onFreshScreen(b, code);
  if (status != failureExitStatus) return testing::AssertionFailure() << "exit status " << status;
  if (b.reports.find("\n" + message + "\n") == std::string::npos)
    return testing::AssertionFailure() << "report: " << b.reports;
  return testing::AssertionSuccess();
}
