#include "film/gif/gif_film.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "whole_file/whole_file.h"

namespace {

// The palette's sixteen, the pointer's two, and black to fill the table to a power of two.
constexpr int tableSize = 32;
// The longest delay a frame can have; a frame shown longer is continued by more of itself.
constexpr int longestDelay = 65535;

struct Rectangle {
  int left = 0, top = 0, right = 0, bottom = 0;  // columns [left, right), rows [top, bottom)
  bool empty() const { return left >= right; }
};

// The frame not yet written: the rectangle it changed, its indices there, and where it ends.
struct PendingImage {
  Rectangle area;
  std::vector<std::uint8_t> indices;
  Palette palette;
  std::int64_t endFrame = 0;
};

class GifFilm : public FilmWriter {
 public:
  GifFilm(const std::string& path, const FilmFormat& format);
  ~GifFilm() override;

  void add(const FilmFrame& frame, std::int64_t frames) override;
  void finish() override;

 private:
  static int output(GifFileType* gif, const GifByteType* bytes, int length);
  void check(int result);
  void start(const Palette& palette);
  Rectangle changedArea(const FilmFrame& frame);
  void writePending();
  void writeImage(const Rectangle& area, const std::uint8_t* indices, int indicesPitch,
                  const Palette& palette, int delay);
  std::int64_t centisecondsAt(std::int64_t frame) const;

  WholeFile file_;
  const FilmFormat format_;
  GifFileType* gif_ = nullptr;
  int writeError_ = 0;  // the errno of a write that failed
  Palette firstPalette_;
  // The colour every screen pixel shows once the frames written so far have been shown.
  std::vector<std::uint32_t> shown_;
  std::vector<std::uint32_t> colours_;  // of the frame coming in
  PendingImage pending_;
  bool started_ = false, hasPending_ = false;
  std::int64_t framesIn_ = 0;
  std::int64_t centisecondsWritten_ = 0;
};

GifFilm::GifFilm(const std::string& path, const FilmFormat& format)
    : file_(path),
      format_(format),
      shown_(screenWidth * screenHeight),
      colours_(screenWidth * screenHeight) {
  int error = 0;
  gif_ = EGifOpen(this, output, &error);
  if (gif_ == nullptr) file_.fail(GifErrorString(error));
  EGifSetGifVersion(gif_, true);
}

GifFilm::~GifFilm() {
  int error = 0;
  if (gif_ != nullptr) EGifCloseFile(gif_, &error);
}

int GifFilm::output(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* film = static_cast<GifFilm*>(gif->UserData);
  if (film->file_.stream() == nullptr) return 0;  // given up: what comes is not written
  const std::size_t written =
      std::fwrite(bytes, 1, static_cast<std::size_t>(length), film->file_.stream());
  if (written != static_cast<std::size_t>(length)) film->writeError_ = errno;
  return static_cast<int>(written);
}

void GifFilm::check(int result) {
  if (result != GIF_ERROR) return;
  file_.fail(writeError_ != 0 ? std::strerror(writeError_) : GifErrorString(gif_->Error));
}

ColorMapObject* colourTable(const Palette& palette) {
  ColorMapObject* table = GifMakeMapObject(tableSize, nullptr);
  for (int i = 0; i < tableSize; ++i) {
    const std::uint32_t colour = i < filmColourCount ? filmColour(palette, std::uint8_t(i)) : 0;
    table->Colors[i] = {GifByteType(colour >> 16), GifByteType(colour >> 8), GifByteType(colour)};
  }
  return table;
}

// The screen, its first colours as the film's table, and the film played over and over.
void GifFilm::start(const Palette& palette) {
  firstPalette_ = palette;
  ColorMapObject* table = colourTable(palette);
  const int result = EGifPutScreenDesc(gif_, screenWidth * format_.scale,
                                       screenHeight * format_.scale, 8, 0, table);
  GifFreeMapObject(table);
  check(result);
  static const GifByteType application[] = "NETSCAPE2.0";
  static const GifByteType forever[] = {1, 0, 0};
  check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
  check(EGifPutExtensionBlock(gif_, 11, application));
  check(EGifPutExtensionBlock(gif_, 3, forever));
  check(EGifPutExtensionTrailer(gif_));
  std::fill(shown_.begin(), shown_.end(), 0xff000000);  // no colour: every pixel changes
  started_ = true;
}

// Where the frame's colours differ from those shown.
Rectangle GifFilm::changedArea(const FilmFrame& frame) {
  std::array<std::uint32_t, filmColourCount> colours;
  for (int i = 0; i < filmColourCount; ++i) colours[i] = filmColour(frame.palette, std::uint8_t(i));
  Rectangle area{screenWidth, screenHeight, 0, 0};
  for (int y = 0; y < screenHeight; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * screenWidth;
    for (int x = 0; x < screenWidth; ++x) {
      const std::uint32_t colour = colours[frame.pixels[row + x] % filmColourCount];
      colours_[row + x] = colour;
      if (colour == shown_[row + x]) continue;
      area = {std::min(area.left, x), std::min(area.top, y), std::max(area.right, x + 1),
              std::max(area.bottom, y + 1)};
    }
  }
  return area;
}

void GifFilm::add(const FilmFrame& frame, std::int64_t frames) {
  if (!started_) start(frame.palette);
  const Rectangle area = changedArea(frame);
  framesIn_ += frames;
  if (area.empty() && hasPending_) {
    pending_.endFrame = framesIn_;
    return;
  }
  if (hasPending_) writePending();
  shown_.swap(colours_);
  const Rectangle kept = area.empty() ? Rectangle{0, 0, 1, 1} : area;
  pending_.area = kept;
  pending_.indices.clear();
  for (int y = kept.top; y < kept.bottom; ++y) {
    const auto row = frame.pixels.begin() + y * screenWidth;
    pending_.indices.insert(pending_.indices.end(), row + kept.left, row + kept.right);
  }
  pending_.palette = frame.palette;
  pending_.endFrame = framesIn_;
  hasPending_ = true;
}

// Rounded to the nearest hundredth: the delays add up to the film's time at every frame.
std::int64_t GifFilm::centisecondsAt(std::int64_t frame) const {
  return (frame * 200 + format_.fps) / (2 * format_.fps);
}

void GifFilm::writePending() {
  std::int64_t delay = centisecondsAt(pending_.endFrame) - centisecondsWritten_;
  centisecondsWritten_ += delay;
  const int width = pending_.area.right - pending_.area.left;
  writeImage(pending_.area, pending_.indices.data(), width, pending_.palette,
             static_cast<int>(std::min<std::int64_t>(delay, longestDelay)));
  // Longer than a delay can say: the corner pixel again, as it is, for the rest.
  for (delay -= longestDelay; delay > 0; delay -= longestDelay) {
    const Rectangle corner{pending_.area.left, pending_.area.top, pending_.area.left + 1,
                           pending_.area.top + 1};
    writeImage(corner, pending_.indices.data(), width, pending_.palette,
               static_cast<int>(std::min<std::int64_t>(delay, longestDelay)));
  }
}

void GifFilm::writeImage(const Rectangle& area, const std::uint8_t* indices, int indicesPitch,
                         const Palette& palette, int delay) {
  const GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
  check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, length, extension));
  const int scale = format_.scale;
  const int width = (area.right - area.left) * scale;
  ColorMapObject* table = palette == firstPalette_ ? nullptr : colourTable(palette);
  const int result = EGifPutImageDesc(gif_, area.left * scale, area.top * scale, width,
                                      (area.bottom - area.top) * scale, false, table);
  if (table != nullptr) GifFreeMapObject(table);
  check(result);
  std::vector<GifPixelType> line(static_cast<std::size_t>(width));
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint8_t* row = indices + static_cast<std::ptrdiff_t>(y - area.top) * indicesPitch;
    for (int x = 0; x < width; ++x) line[x] = row[x / scale];
    for (int copy = 0; copy < scale; ++copy) check(EGifPutLine(gif_, line.data(), width));
  }
  // giflib keeps a copy of the image's own table until the next image has one, and loses it
  // where the next has none; the image is written, so the copy goes now.
  GifFreeMapObject(gif_->Image.ColorMap);
  gif_->Image.ColorMap = nullptr;
}

void GifFilm::finish() {
  if (hasPending_) writePending();
  hasPending_ = false;
  int error = 0;
  const int result = EGifCloseFile(gif_, &error);
  gif_ = nullptr;
  if (result == GIF_ERROR)
    file_.fail(writeError_ != 0 ? std::strerror(writeError_) : GifErrorString(error));
  file_.keep();
}

}  // namespace

std::unique_ptr<FilmWriter> openGifFilm(const std::string& path, const FilmFormat& format) {
  return std::make_unique<GifFilm>(path, format);
}
