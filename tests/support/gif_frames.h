// Animated GIFs read back for the tests with giflib, and the picture a player shows at a
// moment: each image drawn over those before it, each shown for its delay.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class GifFrames {
 public:
  // nullopt where the file is no GIF that giflib reads whole.
  static std::optional<GifFrames> read(const std::filesystem::path& path);

  int width() const { return gif_->SWidth; }
  int height() const { return gif_->SHeight; }
  int images() const { return gif_->ImageCount; }
  // The delay of each image, in hundredths of a second.
  const std::vector<int>& delays() const { return delays_; }
  int centiseconds() const;
  // Whether every image leaves the picture in place for the next (the film's only disposal).
  bool drawsOverThePicture() const { return drawsOver_; }
  // The picture shown from the image that is on at that many hundredths of a second after the
  // start (the last, at or after the end), as 0xRRGGBB row by row.
  std::vector<std::uint32_t> shownAt(int centiseconds) const;
  std::vector<std::uint32_t> last() const { return shownAt(centiseconds()); }

 private:
  struct Close {
    void operator()(GifFileType* gif) const;
  };
  std::unique_ptr<GifFileType, Close> gif_;
  std::vector<int> delays_;
  bool drawsOver_ = true;
};
