// The PNG files: written whole or not at all, where the disk fills, over a file, under a new
// name; the mode a new file gets, a name that is a link, and a device.
#include "png/png_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/png_image.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"

namespace {

namespace fs = std::filesystem;

// Noise in the top rows, black below: about 16 KiB of PNG, more than a full disk has left and
// less than an empty one holds.
std::vector<std::uint8_t> noisyPicture() {
  std::vector<std::uint8_t> pixels(screenWidth * screenHeight, 0);
  std::uint32_t seed = 12345;
  for (std::size_t i = 0; i < 40 * screenWidth; ++i) {
    seed = seed * 1103515245u + 12345u;
    pixels[i] = static_cast<std::uint8_t>(seed >> 16 & 15);
  }
  return pixels;
}

const Palette palette = defaultPalette;

std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool holdsThePicture(const fs::path& path) {
  const auto image = readPng(path);
  return image && image->pixels == noisyPicture();
}

// One way of writing a picture onto the disk: the file it writes, the files there before.
struct Writing {
  const char* what;
  std::vector<std::string> before;  // each holding "earlier"
  std::function<void(const fs::path& folder)> write;
  std::string name;
  std::vector<std::string> after;  // the files once it is written
};

const Writing writings[] = {
    {"a new file",
     {},
     [](const fs::path& folder) {
       writeScreenPng((folder / "new.png").string(), noisyPicture(), palette);
     },
     "new.png",
     {"new.png"}},
    {"over a file",
     {"old.png"},
     [](const fs::path& folder) {
       writeScreenPng((folder / "old.png").string(), noisyPicture(), palette);
     },
     "old.png",
     {"old.png"}},
    {"under a new name",
     {"taken.png"},
     [](const fs::path& folder) {
       writeNewScreenPng(
           folder,
           [](int n) { return n == 1 ? "taken.png" : "free-" + std::to_string(n) + ".png"; },
           noisyPicture(), palette);
     },
     "free-2.png",
     {"free-2.png", "taken.png"}},
};

// A full disk leaves no file under the name, an earlier file as it was and no temporary file;
// once there is room, the same write gives the picture and nothing else.
TEST(PngFile, AFullDiskLeavesNothingBehind) {
  for (const Writing& writing : writings) {
    SCOPED_TRACE(writing.what);
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.refusal();
    for (const std::string& name : writing.before) std::ofstream(disk.path() / name) << "earlier";
    disk.fillLeaving(4096);
    try {
      writing.write(disk.path());
      ADD_FAILURE() << "no error";
    } catch (const PngWriteError& error) {
      EXPECT_EQ(std::string(error.what()), "cannot write " + (disk.path() / writing.name).string() +
                                               ": No space left on device");
    }
    EXPECT_EQ(disk.files(), writing.before);
    for (const std::string& name : writing.before)
      EXPECT_EQ(contentOf(disk.path() / name), "earlier") << name;

    disk.free();
    writing.write(disk.path());
    EXPECT_TRUE(holdsThePicture(disk.path() / writing.name));
    EXPECT_EQ(disk.files(), writing.after);
  }
}

using PngFileIn = InScratchFolder;

// A new file is made as any program's: 0666 less the umask, not a temporary file's 0600.
TEST_F(PngFileIn, ANewFileHasTheModeOfTheUmask) {
  const struct { mode_t umask, mode; } cases[] = {{022, 0644}, {002, 0664}, {077, 0600}};
  for (const auto& c : cases) {
    const mode_t earlier = umask(c.umask);
    const fs::path path = dir_ / ("mask" + std::to_string(c.umask) + ".png");
    writeScreenPng(path.string(), noisyPicture(), palette);
    umask(earlier);
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.mode) << std::oct << c.umask;
  }
}

// A name that is a link stays one: the file it leads to takes the picture.
TEST_F(PngFileIn, ALinkLeadsToTheFileReplaced) {
  std::ofstream(dir_ / "target.png") << "earlier";
  fs::create_symlink("target.png", dir_ / "link.png");
  writeScreenPng((dir_ / "link.png").string(), noisyPicture(), palette);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
  EXPECT_TRUE(holdsThePicture(dir_ / "target.png"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 2);
}

// A device is written as it is, not replaced by a file: /dev/full, always full.
TEST(PngFile, ADeviceIsWrittenInPlace) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  try {
    writeScreenPng("/dev/full", noisyPicture(), palette);
    ADD_FAILURE() << "no error";
  } catch (const PngWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "cannot write /dev/full: No space left on device");
  }
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
