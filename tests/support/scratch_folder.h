// A folder of the running test's own, made empty before each test and removed after it: runs
// of several build trees may overlap, so its name holds the process and the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

class InScratchFolder : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path dir_;
};
