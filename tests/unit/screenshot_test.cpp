// F12's picture file: its folder, its name, its content, and a folder that cannot take it.
#include "window/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "png/png_file.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;

// 2026-12-24 02:30:05 in UTC.
constexpr std::time_t moment = 1798079405;

class Screenshot : public testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    // A folder of this process's own: test runs of several build trees may overlap.
    dir_ = fs::path(testing::TempDir()) /
           ("screenshot_" + std::to_string(getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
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

}  // namespace
