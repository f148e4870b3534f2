// The scratch folder of scratch_folder.h.
#include "support/scratch_folder.h"

#include <unistd.h>

#include <string>

void InScratchFolder::SetUp() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  dir_ =
      std::filesystem::path(testing::TempDir()) /
      (std::string(test->test_suite_name()) + "_" + std::to_string(getpid()) + "_" + test->name());
  // A folder left by an earlier process with the same number would otherwise bring its files into
  // this test; a missing folder is no error here.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

void InScratchFolder::TearDown() {
  std::filesystem::remove_all(dir_);
}
