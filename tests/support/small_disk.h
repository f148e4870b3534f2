// A disk that fills: a 64 KiB tmpfs of the test's own, on a fresh folder, that can be filled to
// its last bytes and freed again, for files written where space runs out.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

class SmallDisk {
 public:
  // Mounts the disk; where mounting is refused, mounted() is false and refusal() says why.
  SmallDisk();
  ~SmallDisk();  // unmounts it and removes its folder
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& refusal() const { return refusal_; }
  const std::filesystem::path& path() const { return path_; }

  // Fills the disk with a file of its own until only `bytes` are free (a multiple of 4096).
  void fillLeaving(std::size_t bytes) const;
  void free() const;  // removes that file again
  // Mounts the disk again read-only, so that even root cannot write there.
  void makeReadOnly() const;

  // The names of the files on the disk, its own filling left out, in order.
  std::vector<std::string> files() const;

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
  std::string refusal_;
};
