// F12's picture file: its folder, its name, its content, and a folder that cannot take it or
// that fills.
#include "window/screenshot.h"

#include <gtest/gtest.h>
#include <pwd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "png/png_file.h"
#include "support/png_image.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"

namespace {

namespace fs = std::filesystem;

// 2026-12-24 02:30:05 in UTC.
constexpr std::time_t moment = 1798079405;

class Screenshot : public InScratchFolder {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    InScratchFolder::SetUp();
  }
};

std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(Screenshot, WritesTheFrameInItsPaletteAsIndexedPng) {
  Frame frame;
  for (std::size_t i = 0; i < frame.pixels.size(); ++i)
    frame.pixels[i] = static_cast<std::uint8_t>(i % 7 + i / 640 % 9);
  frame.palette[3] = {63, 0, 21};  // a colour of the cycling, not of the default palette
  frame.pointerVisible = true;     // the pointer is the window's, not the screen's
  const fs::path path = saveScreenshot(frame, dir_, moment);
  EXPECT_EQ(path, dir_ / "mandelbrot-20261224-023005.png");
  const auto image = readPng(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 640u);
  EXPECT_EQ(image->height, 480u);
  EXPECT_EQ(image->colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_TRUE(image->pixels == frame.pixels);
  ASSERT_EQ(image->palette.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(image->palette[i].red, eightBitLevel(frame.palette[i].red)) << i;
    EXPECT_EQ(image->palette[i].green, eightBitLevel(frame.palette[i].green)) << i;
    EXPECT_EQ(image->palette[i].blue, eightBitLevel(frame.palette[i].blue)) << i;
  }
}

TEST_F(Screenshot, NeverReplacesAFile) {
  std::ofstream(dir_ / "mandelbrot-20261224-023005.png") << "earlier";
  std::ofstream(dir_ / "mandelbrot-20261224-023005-3.png") << "earlier too";
  const Frame frame;
  EXPECT_EQ(saveScreenshot(frame, dir_, moment), dir_ / "mandelbrot-20261224-023005-2.png");
  EXPECT_EQ(saveScreenshot(frame, dir_, moment), dir_ / "mandelbrot-20261224-023005-4.png");
  EXPECT_EQ(contentOf(dir_ / "mandelbrot-20261224-023005.png"), "earlier");
  EXPECT_EQ(contentOf(dir_ / "mandelbrot-20261224-023005-3.png"), "earlier too");
}

// A folder that fills takes no broken picture, so once there is room again the next one has the
// first name, not the second.
TEST_F(Screenshot, AFullFolderKeepsTheNameFree) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.refusal();
  Frame frame;  // noise in the top rows: more than the last 4 KiB, less than the whole disk
  std::uint32_t seed = 1;
  for (std::size_t i = 0; i < 40 * 640; ++i) {
    seed = seed * 1103515245u + 12345u;
    frame.pixels[i] = static_cast<std::uint8_t>(seed >> 16 & 15);
  }
  const fs::path first = disk.path() / "mandelbrot-20261224-023005.png";
  disk.fillLeaving(4096);
  try {
    saveScreenshot(frame, disk.path(), moment);
    ADD_FAILURE() << "no error";
  } catch (const PngWriteError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot write " + first.string() + ": No space left on device");
  }
  EXPECT_TRUE(disk.files().empty()) << disk.files().front();
  disk.free();
  EXPECT_EQ(saveScreenshot(frame, disk.path(), moment), first);
  EXPECT_EQ(disk.files(), std::vector<std::string>{first.filename()});
  EXPECT_TRUE(readPng(first));
}

TEST_F(Screenshot, AFolderThatCannotTakeItIsReported) {
  const fs::path missing = dir_ / "missing";
  try {
    saveScreenshot(Frame{}, missing, moment);
    FAIL() << "no error";
  } catch (const PngWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "cannot write " +
                                             (missing / "mandelbrot-20261224-023005.png").string() +
                                             ": No such file or directory");
  }
}

// The folder is the one `xdg-user-dir PICTURES` names: from the user's user-dirs.dirs, else
// from XDG_PICTURES_DIR; a folder that does not exist, or none named, gives the home folder.
TEST_F(Screenshot, ThePicturesFolder) {
  const fs::path home = dir_ / "home", config = dir_ / "config", pictures = dir_ / "Paveikslai";
  fs::create_directories(home);
  fs::create_directories(config);
  fs::create_directories(pictures);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  unsetenv("XDG_PICTURES_DIR");
  EXPECT_EQ(picturesFolder(), home);
  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  EXPECT_EQ(picturesFolder(), pictures);
  setenv("XDG_PICTURES_DIR", (dir_ / "gone").c_str(), 1);
  EXPECT_EQ(picturesFolder(), home);
  fs::create_directories(home / "Pictures");
  std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
  EXPECT_EQ(picturesFolder(), home / "Pictures");
}

// An environment variable set, or unset, for the scope; as it was again after.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* earlier = std::getenv(name)) earlier_ = earlier;
    set(value);
  }
  ~ScopedVariable() { set(earlier_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value)
      setenv(name_, value->c_str(), 1);
    else
      unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> earlier_;
};

std::string passwordHome() {
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// Without HOME the home folder is the password database's, for the fallback and for
// xdg-user-dir, which reads the user's settings there and names folders by $HOME.
TEST_F(Screenshot, WithoutHomeTheHomeOfThePasswordDatabase) {
  const std::string home = passwordHome();
  if (home.empty()) GTEST_SKIP() << "this user has no home folder in the password database";
  const fs::path config = dir_ / "config", noTools = dir_ / "no-tools", tools = dir_ / "tools",
                 below = dir_ / "below";
  fs::create_directories(config);
  fs::create_directories(noTools);
  fs::create_directories(tools);
  fs::create_directories(below / fs::path(home).relative_path());
  // An xdg-user-dir that names a folder by the HOME it is given.
  std::ofstream(tools / "xdg-user-dir") << "#!/bin/sh\necho \"" << below.string() << "$HOME\"\n";
  fs::permissions(tools / "xdg-user-dir", fs::perms::owner_all);
  const ScopedVariable configHome("XDG_CONFIG_HOME", config.string());
  const ScopedVariable pictures("XDG_PICTURES_DIR", std::nullopt);
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin";

  const struct {
    const char* what;
    std::optional<std::string> home, path;
    fs::path folder;
  } cases[] = {
      {"HOME unset, xdg-user-dir naming none", std::nullopt, path, home},
      {"HOME empty, xdg-user-dir naming none", "", path, home},
      {"HOME unset, no xdg-user-dir", std::nullopt, noTools.string(), home},
      {"HOME unset, xdg-user-dir given the home folder", std::nullopt, tools.string() + ":" + path,
       below.string() + home},
  };
  for (const auto& c : cases) {
    const ScopedVariable homeVariable("HOME", c.home);
    const ScopedVariable pathVariable("PATH", c.path);
    EXPECT_EQ(picturesFolder(), c.folder) << c.what;
  }
}

}  // namespace
