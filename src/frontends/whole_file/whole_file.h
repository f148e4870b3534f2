// Files written whole or not at all: the pictures and the films. What is written goes first
// into a new hidden file beside the name, which takes the name only once it is complete and
// synced, so that a failure (a full disk, say) leaves the name as it was and nothing beside it.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

// what() is "cannot write FILE: reason", the reason the system's where it gave one.
class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WholeFile {
 public:
  // Opens .NAME.XXXXXX beside the file the path names (the one it leads to, where it is a
  // link), or the path itself where it is a device or a pipe, which is written as it is.
  // Throws FileWriteError naming the path.
  explicit WholeFile(const std::filesystem::path& path);
  // Unless kept, removes what was written.
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  std::FILE* stream() const { return stream_; }
  // Whether the file can be read back and written over (not a pipe).
  bool seekable() const { return !isStream_; }

  // The writing failed for this reason: removes what was written and throws FileWriteError.
  [[noreturn]] void fail(const std::string& reason);
  // Everything is written: the file takes its name, replacing a file there. Throws
  // FileWriteError, leaving nothing written, where the system cannot finish it.
  void keep();
  // As keep, but never replacing a file: it takes the first of nameOf(number), nameOf(number +
  // 1), ... that no file in the folder has, and gives that path.
  std::filesystem::path keepUnderNewName(const std::filesystem::path& folder,
                                         const std::function<std::string(int number)>& nameOf,
                                         int number);

 private:
  void finishWriting();
  void discard();
  void forgetTemporary();

  std::filesystem::path path_;       // the name the failures give
  std::filesystem::path file_;       // the file to replace
  std::filesystem::path temporary_;  // empty for a stream
  int unfinishedSlot_ = -1;          // where the signal handler finds temporary_
  std::FILE* stream_ = nullptr;
  bool isStream_ = false;
};

// From now on, SIGINT, SIGTERM and SIGHUP first remove the hidden files of the WholeFiles still
// being written (a film takes minutes, and Ctrl+C must not leave one behind), then end the
// process as the signal would have.
void removeUnfinishedFilesOnSignals();

// The first number whose nameOf names no file in the folder, counting from 1.
int firstFreeNumber(const std::filesystem::path& folder,
                    const std::function<std::string(int number)>& nameOf);
