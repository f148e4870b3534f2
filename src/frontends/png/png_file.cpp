#include "png/png_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include "png/encoder/png_encode.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const fs::path& path, const std::string& reason) {
  throw PngWriteError("cannot write " + path.string() + ": " + reason);
}

void checkWholeScreen(const fs::path& path, std::span<const std::uint8_t> pixels) {
  if (pixels.size() != std::size_t{screenWidth * screenHeight}) fail(path, "not a whole screen");
}

// Writes the PNG into the open file and closes it: "" when all of it reached the file, else
// the reason. A file that is to take a name is synced first, so that the name never comes to
// stand for a file whose blocks the system could not write.
std::string writeAndClose(int descriptor, std::span<const std::uint8_t> pixels,
                          const Palette& palette, bool sync) {
  std::FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    const int error = errno;
    close(descriptor);
    return std::strerror(error);
  }
  std::string reason = encodeScreenPng(file, pixels, palette);
  if (reason.empty() && std::fflush(file) != 0) reason = std::strerror(errno);
  if (reason.empty() && sync && fsync(fileno(file)) != 0) reason = std::strerror(errno);
  if (std::fclose(file) != 0 && reason.empty()) reason = std::strerror(errno);
  return reason;
}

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

// The picture, complete, in a temporary file beside the path, for it to take the path's name.
// Throws naming the path; leaves nothing behind when it does.
fs::path writeTemporaryBeside(const fs::path& path, std::span<const std::uint8_t> pixels,
                              const Palette& palette) {
  fs::path temporary;
  const int descriptor = createTemporaryBeside(path, temporary);
  if (descriptor < 0) fail(path, std::strerror(errno));
  const std::string reason = writeAndClose(descriptor, pixels, palette, /*sync=*/true);
  if (reason.empty()) return temporary;
  unlink(temporary.c_str());
  fail(path, reason);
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

void writeStream(const fs::path& path, std::span<const std::uint8_t> pixels,
                 const Palette& palette) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) fail(path, std::strerror(errno));
  const std::string reason = writeAndClose(descriptor, pixels, palette, /*sync=*/false);
  if (!reason.empty()) fail(path, reason);
}

// The file a link leads to, which is the one to replace; the path itself where it is no link
// to a file.
fs::path fileNamed(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
  const fs::path target = fs::canonical(path, error);
  return error ? path : target;
}

int firstFreeNumber(const fs::path& folder, const std::function<std::string(int number)>& nameOf) {
  int number = 1;
  std::error_code error;
  while (fs::exists(fs::symlink_status(folder / nameOf(number), error))) ++number;
  return number;
}

}  // namespace

void writeScreenPng(const std::string& path, std::span<const std::uint8_t> pixels,
                    const Palette& palette) {
  checkWholeScreen(path, pixels);
  if (isStream(path)) return writeStream(path, pixels, palette);
  const fs::path file = fileNamed(path);
  const fs::path temporary = writeTemporaryBeside(file, pixels, palette);
  if (std::rename(temporary.c_str(), file.c_str()) == 0) return;
  const int error = errno;
  unlink(temporary.c_str());
  fail(path, std::strerror(error));
}

fs::path writeNewScreenPng(const fs::path& folder,
                           const std::function<std::string(int number)>& nameOf,
                           std::span<const std::uint8_t> pixels, const Palette& palette) {
  // The name free now is the one a failure names; the renames decide which name it takes.
  int number = firstFreeNumber(folder, nameOf);
  checkWholeScreen(folder / nameOf(number), pixels);
  const fs::path temporary = writeTemporaryBeside(folder / nameOf(number), pixels, palette);
  for (;; ++number) {
    const fs::path path = folder / nameOf(number);
    const int error = renameWithoutReplacing(temporary, path);
    if (error == 0) return path;
    if (error == EEXIST) continue;
    unlink(temporary.c_str());
    fail(path, std::strerror(error));
  }
}
