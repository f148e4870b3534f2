#include "whole_file/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <system_error>

namespace {

namespace fs = std::filesystem;

std::string randomSuffix() {
  static constexpr char characters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof characters - 2);
  std::string suffix;
  for (int i = 0; i < 6; ++i) suffix += characters[pick(random)];
  return suffix;
}

// Creates .NAME.XXXXXX beside the name, the X's random, exclusively, with the mode any new file
// gets (0666 less the umask). Returns its descriptor, or -1 with errno.
int createTemporaryBeside(const fs::path& path, fs::path& temporary) {
  constexpr int attempts = 100;
  for (int i = 0; i < attempts; ++i) {
    temporary = path.parent_path() / ("." + path.filename().string() + "." + randomSuffix());
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

// Gives the file the new name unless a file has it: 0, else the errno (EEXIST where taken).
// Where the filesystem refuses a rename that keeps a file, a second link does the same.
int renameWithoutReplacing(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}

// Something other than a file or a folder (standard output, a pipe, a device), which has no
// file to put in its place.
bool isStream(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

// The file a link leads to, which is the one to replace; the path itself where it is no link
// to a file.
fs::path fileNamed(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
  const fs::path target = fs::canonical(path, error);
  return error ? path : target;
}

// The hidden files being written, for the signal handler, which may read only what is
// lock-free: each slot holds the name's characters while its WholeFile lives.
std::array<std::atomic<const char*>, 8> unfinished{};

int noteUnfinished(const char* name) {
  for (std::size_t i = 0; i < unfinished.size(); ++i) {
    const char* empty = nullptr;
    if (unfinished[i].compare_exchange_strong(empty, name)) return static_cast<int>(i);
  }
  return -1;  // more at once than the program ever writes: left to the rest of the cleanup
}

extern "C" void removeUnfinishedAndEnd(int signal) {
  for (std::atomic<const char*>& slot : unfinished)
    if (const char* name = slot.exchange(nullptr)) unlink(name);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void removeUnfinishedFilesOnSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, removeUnfinishedAndEnd);
}

WholeFile::WholeFile(const fs::path& path) : path_(path), file_(fileNamed(path)) {
  isStream_ = isStream(path);
  const int descriptor = isStream_
                             ? open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
                             : createTemporaryBeside(file_, temporary_);
  if (descriptor < 0) {
    temporary_.clear();
    fail(std::strerror(errno));
  }
  if (!temporary_.empty()) unfinishedSlot_ = noteUnfinished(temporary_.c_str());
  stream_ = fdopen(descriptor, "wb");
  if (stream_ == nullptr) {
    const int error = errno;
    close(descriptor);
    fail(std::strerror(error));
  }
}

WholeFile::~WholeFile() {
  discard();
}

void WholeFile::discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  forgetTemporary();
}

// The hidden file has its name, or is gone: the handler must no longer remove it.
void WholeFile::forgetTemporary() {
  if (unfinishedSlot_ >= 0) unfinished[static_cast<std::size_t>(unfinishedSlot_)] = nullptr;
  unfinishedSlot_ = -1;
  temporary_.clear();
}

void WholeFile::fail(const std::string& reason) {
  discard();
  throw FileWriteError("cannot write " + path_.string() + ": " + reason);
}

// A file that is to take a name is synced first, so that the name never comes to stand for a
// file whose blocks the system could not write.
void WholeFile::finishWriting() {
  if (std::fflush(stream_) != 0) fail(std::strerror(errno));
  if (!isStream_ && fsync(fileno(stream_)) != 0) fail(std::strerror(errno));
  const int closed = std::fclose(stream_);
  stream_ = nullptr;
  if (closed != 0) fail(std::strerror(errno));
}

void WholeFile::keep() {
  finishWriting();
  if (isStream_) return;
  if (std::rename(temporary_.c_str(), file_.c_str()) != 0) fail(std::strerror(errno));
  forgetTemporary();
}

fs::path WholeFile::keepUnderNewName(const fs::path& folder,
                                     const std::function<std::string(int number)>& nameOf,
                                     int number) {
  finishWriting();
  for (;; ++number) {
    const fs::path path = folder / nameOf(number);
    const int error = renameWithoutReplacing(temporary_, path);
    if (error == 0) {
      forgetTemporary();
      return path;
    }
    if (error == EEXIST) continue;
    path_ = path;
    fail(std::strerror(error));
  }
}

int firstFreeNumber(const fs::path& folder, const std::function<std::string(int number)>& nameOf) {
  int number = 1;
  std::error_code error;
  while (fs::exists(fs::symlink_status(folder / nameOf(number), error))) ++number;
  return number;
}
