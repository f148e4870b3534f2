#include "script/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

ScriptError cannotRead(const std::string& name, const std::string& why) {
  return ScriptError("cannot read " + name + ": " + why);
}

// A file descriptor read with read(2), so that a failure tells its errno.
class FileBytes : public ByteSource {
 public:
  FileBytes(int fd, std::string name, bool owned)
      : fd_(fd), name_(std::move(name)), owned_(owned) {}
  ~FileBytes() override {
    if (owned_) close(fd_);
  }
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  std::size_t read(std::span<char> buffer) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) throw cannotRead(name_, std::strerror(errno));
    }
  }

 private:
  const int fd_;
  const std::string name_;
  const bool owned_;
};

// A named script is a file or a pipe: a directory or a device (/dev/zero, a terminal) is
// refused before anything is read from it. Standard input is whatever the caller made it.
std::unique_ptr<ByteSource> openFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw cannotRead(path, std::strerror(errno));
  auto bytes = std::make_unique<FileBytes>(fd, path, true);
  struct stat status {};
  if (fstat(fd, &status) != 0) throw cannotRead(path, std::strerror(errno));
  if (S_ISDIR(status.st_mode)) throw cannotRead(path, std::strerror(EISDIR));
  if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode))
    throw cannotRead(path, "not a file or a pipe");
  return bytes;
}

// The bytes read from a source, kept as they pass.
class KeptBytes : public ByteSource {
 public:
  KeptBytes(std::unique_ptr<ByteSource> bytes, std::string& kept)
      : bytes_(std::move(bytes)), kept_(kept) {}
  std::size_t read(std::span<char> buffer) override {
    const std::size_t n = bytes_->read(buffer);
    kept_.append(buffer.data(), n);
    return n;
  }

 private:
  std::unique_ptr<ByteSource> bytes_;
  std::string& kept_;
};

const std::string standardInput = "standard input";

std::string nameOf(const std::string& path) {
  return path == "-" ? standardInput : path;
}

std::unique_ptr<ByteSource> bytesOf(const std::string& path) {
  if (path == "-") return std::make_unique<FileBytes>(STDIN_FILENO, standardInput, false);
  return openFile(path);
}

}  // namespace

std::unique_ptr<StepSource> openScriptFile(const std::string& path) {
  return std::make_unique<ScriptReader>(bytesOf(path), nameOf(path));
}

std::string readScriptFile(const std::string& path) {
  std::string text;
  ScriptReader reader(std::make_unique<KeptBytes>(bytesOf(path), text), nameOf(path));
  while (reader.next()) {
  }
  return text;
}
