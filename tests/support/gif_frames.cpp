/*
 * Decodes an animated GIF whole with giflib, then redraws its images in order on a blank canvas to
 * give the picture on show at a moment. The delays are gathered once while reading and match
 * giflib's images by index, which the redrawing relies on.
 */
#include "support/gif_frames.h"

#include <numeric>

void GifFrames::Close::operator()(GifFileType* gif) const {
  int error = 0;
  DGifCloseFile(gif, &error);
}

std::optional<GifFrames> GifFrames::read(const std::filesystem::path& path) {
  int error = 0;
  GifFrames frames;
  frames.gif_.reset(DGifOpenFileName(path.c_str(), &error));
  if (!frames.gif_ || DGifSlurp(frames.gif_.get()) != GIF_OK) return std::nullopt;
  for (int i = 0; i < frames.gif_->ImageCount; ++i) {
    // Zeroed first, so an image without a graphics control block gets delay 0 and counts as not
    // drawing over the picture.
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(frames.gif_.get(), i, &control);
    frames.delays_.push_back(control.DelayTime);
    if (control.DisposalMode != DISPOSE_DO_NOT) frames.drawsOver_ = false;
  }
  return frames;
}

int GifFrames::centiseconds() const {
  return std::accumulate(delays_.begin(), delays_.end(), 0);
}

std::vector<std::uint32_t> GifFrames::shownAt(int centiseconds) const {
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(width()) * height(), 0);
  int start = 0;
  for (int i = 0; i < images(); ++i) {
    // The first image is drawn whatever the time. With delays 5 and 5, time 4 gives one image and
    // time 5 already gives both.
    if (i > 0 && start > centiseconds) break;
    const SavedImage& image = gif_->SavedImages[i];
    const GifImageDesc& area = image.ImageDesc;
    const ColorMapObject* table = area.ColorMap != nullptr ? area.ColorMap : gif_->SColorMap;
    for (int y = 0; y < area.Height; ++y) {
      for (int x = 0; x < area.Width; ++x) {
        const GifColorType colour = table->Colors[image.RasterBits[y * area.Width + x]];
        picture[static_cast<std::size_t>(area.Top + y) * width() + area.Left + x] =
            std::uint32_t{colour.Red} << 16 | std::uint32_t{colour.Green} << 8 | colour.Blue;
      }
    }
    start += delays_[i];
  }
  return picture;
}
