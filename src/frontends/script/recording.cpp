#include "script/recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "backend/clock_value.h"
#include "script/script.h"

namespace {

// The steps that take the mouse from one reading to the other: a move, the buttons that come
// up (all of those down, or some of them), the buttons that go down.
std::string mouseSteps(const MouseReading& from, const MouseReading& to) {
  std::string lines;
  if (to.x != from.x || to.y != from.y) lines += stepLine(step::Move{to.x, to.y});
  if (const int up = from.buttons & ~to.buttons & 7; up != 0)
    lines += stepLine(up == (from.buttons & 7) ? step::Release{} : step::Release{up});
  if (const int down = to.buttons & ~from.buttons & 7; down != 0)
    lines += stepLine(step::Press{down});
  return lines;
}

std::string header(std::string_view version, std::time_t started) {
  std::tm local{};
  localtime_r(&started, &local);
  char date[64];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S %z", &local);
  return "# mandelbrot " + std::string(version) + ", a session recorded " + date + "\n" +
         "# Replay it with mandelbrot-replay FILE, or play it with mandelbrot --play FILE.\n" +
         timingLine(Timing::exact);
}

// A recording in a file, whose descriptor it owns.
class FileRecording : public RecordingSink {
 public:
  explicit FileRecording(int fd) : fd_(fd) {}
  ~FileRecording() override { close(fd_); }
  FileRecording(const FileRecording&) = delete;
  FileRecording& operator=(const FileRecording&) = delete;

  std::error_code replaceFrom(std::size_t offset, std::string_view text) override {
    const off_t start = static_cast<off_t>(offset);
    const off_t end = start + static_cast<off_t>(text.size());
    std::error_code cause = writeAt(start, text);
    if (!cause && end < end_) cause = cutAt(end);
    if (!cause) return {};
    // What a short write left after offset is a part of a line at most.
    cutAt(start);
    return cause;
  }

 private:
  // A short write (the last block the disk had) is followed by another, which then tells why
  // it cannot go on.
  std::error_code writeAt(off_t at, std::string_view text) {
    while (!text.empty()) {
      const ssize_t written = pwrite(fd_, text.data(), text.size(), at);
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return lastError();
      at += written;
      end_ = std::max(end_, at);
      text.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
  }

  std::error_code cutAt(off_t end) {
    if (ftruncate(fd_, end) != 0) return lastError();
    end_ = end;
    return {};
  }

  static std::error_code lastError() { return {errno, std::generic_category()}; }

  int fd_;
  off_t end_ = 0;
};

}  // namespace

std::error_code MemoryRecording::replaceFrom(std::size_t offset, std::string_view text) {
  const std::lock_guard lock(mutex_);
  // Shrinking never allocates, and an append that throws leaves the text as it was.
  text_.resize(offset);
  try {
    text_ += text;
  } catch (const std::bad_alloc&) {
    return std::make_error_code(std::errc::not_enough_memory);
  }
  return {};
}

std::string MemoryRecording::text() const {
  const std::lock_guard lock(mutex_);
  return text_;
}

int createRecordingFile(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) return fd;
  if (errno == EEXIST)
    throw RecordingError(path + " exists already; a recording never writes over a file");
  throw RecordingError("cannot create " + path + ": " + std::strerror(errno));
}

RecordingWriter::Elapsed RecordingWriter::sinceNow() {
  const auto start = std::chrono::steady_clock::now();
  return [start] {
    const auto since = std::chrono::steady_clock::now() - start;
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  };
}

RecordingWriter::RecordingWriter(int fd, std::string_view version, std::time_t started,
                                 Elapsed elapsed)
    : file_(std::make_unique<FileRecording>(fd)), sink_(*file_), elapsed_(std::move(elapsed)) {
  write(header(version, started));
}

RecordingWriter::RecordingWriter(RecordingSink& sink, std::string_view version, std::time_t started,
                                 Elapsed elapsed)
    : sink_(sink), elapsed_(std::move(elapsed)) {
  write(header(version, started));
}

RecordingWriter::~RecordingWriter() {
  writeRun();
}

// A render polls thousands of times a picture, nearly all of them quiet: those cost a count,
// and a look at the time now and then.
void RecordingWriter::polled(const PollRecord& poll) {
  if (!bringsNews(poll, mouse_)) {
    if (++run_ % quietPollsPerLook == 0 && elapsed_() - runWrittenAt_ >= busyWriteMilliseconds)
      writeRun();
    return;
  }
  const std::string lines = news(poll);
  const std::string before = runWrittenOut(run_);
  startRun();
  write(before + at() + lines);
}

std::string RecordingWriter::at() {
  lastAt_ = elapsed_();
  return stepLine(step::At{lastAt_});
}

// What the poll saw that the steps written so far do not give it.
std::string RecordingWriter::news(const PollRecord& poll) {
  std::string lines = mouseSteps(mouse_, poll.mouse);
  mouse_ = poll.mouse;
  // Every key a backend gives has a name (the window's tests check its keys).
  for (const std::string& key : poll.keys) lines += stepLine(step::Key{key});
  if (poll.breakPressed) lines += stepLine(step::Break{});
  if (poll.closed) lines += stepLine(step::Close{});
  return lines;
}

// The clock the steps give poll i of the open run (0 its first), if any step has set it.
std::optional<std::int64_t> RecordingWriter::clockAt(int poll) const {
  if (!runClock_) return std::nullopt;
  return (*runClock_ + tick_ * poll) % millisecondsPerDay;
}

// The run's polls after the last current one: the last poll's clock holds at the next.
void RecordingWriter::startRun() {
  runClock_ = clockAt(run_ - 1 > 0 ? run_ - 1 : 0);
  run_ = 1;
  tick_ = 0;
  tickSettled_ = false;
}

// Whether the run can give poll i this clock by a steady move from its first poll's, which
// holds while no read since that poll has settled it otherwise.
bool RecordingWriter::takesTick(std::int64_t milliseconds, int poll) {
  if (tickSettled_ || !runClock_) return false;
  const std::int64_t moved = (milliseconds - *runClock_ + millisecondsPerDay) % millisecondsPerDay;
  if (moved == 0 || moved % poll != 0) return false;
  tick_ = moved / poll;
  tickSettled_ = true;
  return true;
}

// The clock is written only where the program read a value the steps do not give, and then at
// the poll it was read after: the run before that poll is closed first, unless a steady move
// of the clock along the run gives it.
void RecordingWriter::clockRead(std::int64_t milliseconds) {
  const int poll = run_ - 1;
  if (clockAt(poll > 0 ? poll : 0) == milliseconds) {
    if (poll > 0) tickSettled_ = true;
    return;
  }
  if (poll > 0 && takesTick(milliseconds, poll)) return;
  std::string before;
  if (poll > 0) {
    before = runWrittenOut(poll);
    run_ = 1;
    tick_ = 0;
    tickSettled_ = false;
    if (elapsed_() - lastAt_ >= clockAtMilliseconds) before += at();
  }
  runClock_ = milliseconds;
  write(before + stepLine(step::SetClock{milliseconds}));
}

void RecordingWriter::waiting() {
  writeRun();
}

std::string RecordingWriter::runWrittenOut(int polls) const {
  if (polls == 0) return "";
  return stepLine(step::Idle{polls, tick_});
}

// Settles the lines and writes the open run after them, over what the file held there.
// A write that fails ends the recording.
void RecordingWriter::write(const std::string& lines) {
  if (failure_) return;
  const std::string text = lines + runWrittenOut(run_);
  if (const std::error_code cause = sink_.replaceFrom(settled_, text)) {
    fail(cause);
    return;
  }
  settled_ += lines.size();
  runOnFile_ = text.substr(lines.size());
  runWrittenAt_ = elapsed_();
}

void RecordingWriter::writeRun() {
  if (runWrittenOut(run_) != runOnFile_) write("");
}

// The failed write left the settled lines; the open run's line goes back after them as it
// was, in the room it had before, or if even that fails the recording ends on them.
void RecordingWriter::fail(std::error_code cause) {
  failure_ = cause;
  sink_.replaceFrom(settled_, runOnFile_);
  if (reportFailure_) reportFailure_(cause);
}

void RecordingWriter::onFailure(std::function<void(std::error_code)> report) {
  reportFailure_ = std::move(report);
  if (failure_ && reportFailure_) reportFailure_(failure_);
}
