// Recordings that cannot be written in full: cut at every byte by a file size limit, and on a
// real full disk (a small tmpfs); the file always ends on the lines written before the failed
// write, whole, and the cause is told once. A recording in memory that cannot grow keeps its text.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "script/recording.h"
#include "script/script.h"
#include "support/small_disk.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define __SANITIZE_ADDRESS__ 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A session with every kind of line: polls with news, runs of quiet polls whose `idle` grows
// in place past 9 and 99, a clock read at every poll of a run, steadily (a `tick`) and not.
// Every step writes at most once; after() is called after each.
void playSession(RecordingWriter& writer, std::int64_t& now, int rounds,
                 const std::function<void()>& after) {
  for (int round = 0; round < rounds; ++round) {
    for (int i = 0; i < 4; ++i) {
      now += 137;
      const MouseReading mouse{i % 2, 10 * i + round, 20};
      writer.polled({mouse, i == 2 ? std::vector<std::string>{"a"} : std::vector<std::string>{}});
      after();
      for (int quiet = 1; quiet <= (i == 3 ? 100 : 12); ++quiet) {
        writer.polled({mouse, {}});
        if (i == 1) {
          writer.clockRead(5000 + 10 * quiet);
          after();
        }
        if (i == 2 && quiet == 6) {
          writer.clockRead(7777);
          after();
        }
        writer.waiting();
        after();
      }
    }
  }
}

// A recording into a fresh file that the test's session drives: the cause of each failure
// told, the file as it stood after each step, and as it stood before the step that failed.
struct Recorded {
  std::vector<std::error_code> failures;
  std::vector<std::string> states;  // each different from the one before
  std::optional<std::string> beforeFailure;
};

Recorded record(const fs::path& path, int rounds, bool keepStates) {
  fs::remove(path);
  Recorded r;
  const auto look = [&] {
    if (!keepStates) return;
    if (!r.failures.empty() && !r.beforeFailure)
      r.beforeFailure = r.states.empty() ? "" : r.states.back();
    std::string now = contents(path);
    if (r.states.empty() || r.states.back() != now) r.states.push_back(std::move(now));
  };
  {
    std::int64_t now = 0;
    RecordingWriter writer(createRecordingFile(path), "9.9", 0, [&now] { return now; });
    writer.onFailure([&](std::error_code cause) { r.failures.push_back(cause); });
    look();
    playSession(writer, now, rounds, look);
  }
  look();
  return r;
}

// What the file holds after a failed write: the text before that write, its last line whole,
// a script the replay tool takes.
void expectWholeLines(const std::string& text, const std::string& expected) {
  EXPECT_EQ(text, expected);
  EXPECT_TRUE(text.empty() || text.ends_with('\n')) << text;
  EXPECT_NO_THROW(parseScript(text)) << text;
}

// Writes past this many bytes of any file fail (short, then with EFBIG) while it lasts.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    // The signal the kernel sends with EFBIG would end the test.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, before_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

fs::path scratchFile(const std::string& name) {
  return fs::path(testing::TempDir()) /
         ("recording_failure_" + std::to_string(getpid()) + "_" + name);
}

// Cut at every byte: in the header, in a poll's lines, in the open run's line as it grows in
// place, in the clock's lines.
TEST(RecordingFailure, ARecordingCutAtAnyByteEndsOnTheLinesWrittenBeforeAndTellsWhy) {
  const fs::path path = scratchFile("cut.replay");
  const Recorded whole = record(path, 2, true);
  ASSERT_TRUE(whole.failures.empty());
  ASSERT_GT(whole.states.size(), 100u);
  for (const std::string& state : whole.states) ASSERT_TRUE(state.ends_with('\n')) << state;
  const std::size_t size = whole.states.back().size();
  for (std::size_t limit = 0; limit <= size; ++limit) {
    SCOPED_TRACE("the file cut at " + std::to_string(limit) + " bytes");
    std::string expected;
    for (const std::string& state : whole.states) {
      if (state.size() > limit) break;
      expected = state;
    }
    Recorded cut;
    {
      const FileSizeLimit fileSize(limit);
      cut = record(path, 2, false);
    }
    expectWholeLines(contents(path), expected);
    if (limit == size) {
      EXPECT_TRUE(cut.failures.empty());
    } else {
      ASSERT_EQ(cut.failures.size(), 1u) << "told once, and nothing more written";
      EXPECT_EQ(cut.failures[0], std::errc::file_too_large) << cut.failures[0].message();
    }
  }
  fs::remove(path);
}

std::uint64_t freeBytes(const fs::path& folder) {
  struct statvfs disk {};
  statvfs(folder.c_str(), &disk);
  return std::uint64_t(disk.f_bavail) * disk.f_bsize;
}

struct DiskCase {
  const char* what;
  std::uint64_t freeBytes;
};

TEST(RecordingFailure, ARecordingOnAFullDiskEndsOnWholeLinesAndTellsTheDiskIsFull) {
  const DiskCase cases[] = {
      {"no room at all: not even the header", 0},
      {"room for one block: the session cut where it ends", 4096},
      {"room for three blocks", 3 * 4096},
  };
  for (const DiskCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << disk.refusal();
    disk.fillLeaving(c.freeBytes);
    ASSERT_EQ(freeBytes(disk.path()), c.freeBytes);
    const fs::path path = disk.path() / "session.replay";
    const Recorded cut = record(path, 200, true);
    ASSERT_EQ(cut.failures.size(), 1u) << "the session is longer than the room";
    EXPECT_EQ(cut.failures[0], std::errc::no_space_on_device);
    EXPECT_EQ(cut.failures[0].message(), "No space left on device");
    ASSERT_TRUE(cut.beforeFailure);
    const std::string& before = *cut.beforeFailure;
    expectWholeLines(contents(path), before);
    EXPECT_LE(before.size(), c.freeBytes);
    if (c.freeBytes > 0) {
      EXPECT_GT(before.size(), c.freeBytes - 64) << "the room is used";
    }
  }
}

// The page's recording: an append that finds no memory leaves the text as it was.
TEST(RecordingFailure, ARecordingInMemoryThatCannotGrowKeepsItsText) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer's own reserve is larger than any limit left here";
#else
  MemoryRecording memory;
  ASSERT_FALSE(memory.replaceFrom(0, "timing exact\nidle 5\n"));
  std::string lines;
  while (lines.size() < (std::size_t{64} << 20)) lines += "idle 1\n";
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  rlimit before{};
  getrlimit(RLIMIT_AS, &before);
  // A little more than the program takes now: far less than a copy of the lines.
  const rlimit limit{pages * sysconf(_SC_PAGESIZE) + (std::uint64_t{16} << 20), before.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
  const std::error_code cause = memory.replaceFrom(13, lines);
  setrlimit(RLIMIT_AS, &before);
  EXPECT_EQ(cause, std::errc::not_enough_memory);
  EXPECT_EQ(memory.text(), "timing exact\n") << "ends at the offset, as a failed write does";
  EXPECT_FALSE(memory.replaceFrom(13, "idle 5\n"));
  EXPECT_EQ(memory.text(), "timing exact\nidle 5\n");
#endif
}

}  // namespace
