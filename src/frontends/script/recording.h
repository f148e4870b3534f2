// Recordings: what every poll of a session saw, written as it happens as a replay script in
// exact timing that a person can read and edit. A header comment names the program's version
// and the date; then come the steps of each poll that saw something new (after an `at` with
// the time into the session), the clock wherever the program read a value the script would
// not give, and each run of polls with nothing new as one `idle N`, or as one `tick N S` while
// the clock the program reads moves by the same step at each. The last such line grows in
// place while its run lasts, so the file always ends on a whole line and holds the session up
// to a recent poll: up to the last poll before the program waited, and never more than a
// moment (and 64 polls) behind while it is busy. A write that fails (a full disk) ends the
// recording on the lines written before it, which still replay.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "script/poll_record.h"

class RecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Creates the file a recording goes to and gives its descriptor. A file that exists already is
// never written over: that is refused, as is a file that cannot be created, with a message
// that names the file. Throws RecordingError.
int createRecordingFile(const std::string& path);

// Where a recording's text goes. The writer replaces the text from an offset on, which lets
// the open run's line grow in place.
class RecordingSink {
 public:
  virtual ~RecordingSink() = default;
  // The text from offset on becomes this text, which now ends the recording. When that cannot
  // be done (no room), the recording ends at offset instead and the cause is given.
  virtual std::error_code replaceFrom(std::size_t offset, std::string_view text) = 0;
};

// A recording kept in memory, as the page keeps its session; read by another thread than the
// one writing it. It fails with not_enough_memory where it cannot grow.
class MemoryRecording : public RecordingSink {
 public:
  std::error_code replaceFrom(std::size_t offset, std::string_view text) override;
  // The recording so far.
  std::string text() const;

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

class RecordingWriter : public PollObserver {
 public:
  // Milliseconds since the session began.
  using Elapsed = std::function<std::int64_t()>;
  // The longest a run of polls waits to be written while the program is busy.
  static constexpr std::int64_t busyWriteMilliseconds = 20;
  static constexpr int quietPollsPerLook = 64;
  // A poll that brings only a new clock value gets its time written when this much has passed
  // since the last time written, which is close enough to pace a blinking cursor by.
  static constexpr std::int64_t clockAtMilliseconds = 100;

  // Takes over the descriptor, or writes to the sink, and writes the header at once.
  RecordingWriter(int fd, std::string_view version, std::time_t started,
                  Elapsed elapsed = sinceNow());
  RecordingWriter(RecordingSink& sink, std::string_view version, std::time_t started,
                  Elapsed elapsed = sinceNow());
  ~RecordingWriter() override;
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  void polled(const PollRecord& poll) override;
  void clockRead(std::int64_t milliseconds) override;
  void waiting() override;

  // A write failed (the disk is full, say): the recording holds the session up to the write
  // before, in whole lines, and nothing more is written.
  bool failed() const { return static_cast<bool>(failure_); }
  // Has the failed write's cause told, on the thread that writes, or at once if a write has
  // failed already (the header's, in the constructor).
  void onFailure(std::function<void(std::error_code)> report);

  static Elapsed sinceNow();

 private:
  std::string news(const PollRecord& poll);
  std::string at();
  std::string runWrittenOut(int polls) const;
  std::optional<std::int64_t> clockAt(int poll) const;
  bool takesTick(std::int64_t milliseconds, int poll);
  void startRun();
  void write(const std::string& lines);
  void writeRun();
  void fail(std::error_code cause);

  std::unique_ptr<RecordingSink> file_;  // the descriptor's, when the writer was given one
  RecordingSink& sink_;
  Elapsed elapsed_;
  // Everything before settled_ is final; from there on the file holds the open run's `idle`.
  std::size_t settled_ = 0;
  // Polls of the open run: the first one's steps are written before it, the rest saw nothing
  // new. runOnFile_ is its line as the file shows it.
  int run_ = 0;
  std::string runOnFile_;
  std::int64_t runWrittenAt_ = 0;
  std::int64_t lastAt_ = 0;
  MouseReading mouse_;  // as the steps written leave it
  // The clock the steps give the run's first poll, and its move at each poll after that; the
  // move is settled once the program has read the clock at a later poll of the run.
  std::optional<std::int64_t> runClock_;
  std::int64_t tick_ = 0;
  bool tickSettled_ = false;
  std::error_code failure_;
  std::function<void(std::error_code)> reportFailure_;
};
