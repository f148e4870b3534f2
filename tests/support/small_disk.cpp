/*
 * Mounts a small tmpfs on a fresh folder and controls its free space through one filler file,
 * which fillLeaving writes, free removes and files leaves out. A refused mount is only recorded,
 * for the caller to ask about. Failures while filling or remounting throw instead, with the errno
 * of the call that failed.
 */
#include "support/small_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* fillingName = ".filling";

[[noreturn]] void failWithErrno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

SmallDisk::SmallDisk() {
  std::string folder = (fs::path(testing::TempDir()) / "small_disk.XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so folder holds the real name afterwards.
  if (mkdtemp(folder.data()) == nullptr) failWithErrno("mkdtemp " + folder);
  path_ = folder;
  if (mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") == 0)
    mounted_ = true;
  else
    refusal_ = "a tmpfs cannot be mounted here: " + std::string(std::strerror(errno));
}

SmallDisk::~SmallDisk() {
  // Unmounting comes first, since rmdir cannot remove a folder that is still a mount point.
  if (mounted_) umount(path_.c_str());
  rmdir(path_.c_str());
}

void SmallDisk::fillLeaving(std::size_t bytes) const {
  const fs::path filling = path_ / fillingName;
  const int file = open(filling.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) failWithErrno("open " + filling.string());
  static const char page[4096] = {};
  off_t size = 0;
  for (ssize_t written; (written = write(file, page, sizeof page)) > 0;) size += written;
  if (errno != ENOSPC) failWithErrno("filling " + filling.string());
  // Cutting the file's end off frees that space: after 61440 bytes written, asking for 4096 leaves
  // a file of 57344. Asking for more than was written empties it.
  if (ftruncate(file, std::max<off_t>(0, size - static_cast<off_t>(bytes))) != 0)
    failWithErrno("truncating " + filling.string());
  close(file);
}

void SmallDisk::free() const {
  fs::remove(path_ / fillingName);
}

void SmallDisk::makeReadOnly() const {
  // A remount sets the flags anew, so the first mount's two are repeated.
  if (mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
            nullptr) != 0)
    failWithErrno("remounting " + path_.string() + " read-only");
}

std::vector<std::string> SmallDisk::files() const {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(path_))
    if (entry.path().filename() != fillingName) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}
