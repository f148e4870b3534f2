// The bytes as one field of the drawing-properties dialog and the keys typed into it. The
// first byte picks the row (its value modulo 10 indexes rows 2 to 7 and 9 to 12); the bytes up
// to the first line feed are the field's starting text (its first 10, trailing blanks
// removed); every byte after it is a one-character key, except that a NUL takes the next byte
// with it as a two-character key. After every key the text, the bar column and the screen
// must be what the field shows: nothing changed outside the value box, and in it exactly what
// drawFieldText draws of the text.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "services/run_system.h"
#include "services/screen.h"
#include "services/text.h"
#include "test_backend/test_backend.h"
#include "widgets/field_editor.h"

namespace {

constexpr std::array<int, 10> rows = {2, 3, 4, 5, 6, 7, 9, 10, 11, 12};
constexpr int boxLeft = 306, boxRight = 462;

[[noreturn]] void fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s, text \"%s\"\n", what, text.c_str());
  std::abort();
}

// Stripes of all 16 colours, a different one on every column, so that a stray pixel shows.
const Screen& background() {
  static const Screen stripes = [] {
    Screen s;
    for (int y = 0; y < screenHeight; ++y)
      for (int x = 0; x < screenWidth; ++x)
        s.pixels[y * screenWidth + x] = static_cast<std::uint8_t>((x + y / 8) % 16);
    return s;
  }();
  return stripes;
}

const std::uint8_t* pixelRow(const Screen& s, int y) {
  return s.pixels.data() + y * screenWidth;
}

struct Field {
  int row;
  int boxTop() const { return 16 * row + 118; }
  int boxBottom() const { return 16 * row + 130; }
  bool inBox(int y) const { return y >= boxTop() && y <= boxBottom(); }
};

bool unchangedOutsideBox(const Field& f) {
  const Screen& b = background();
  for (int y = 0; y < screenHeight; ++y) {
    const std::uint8_t* now = pixelRow(screen, y);
    const std::uint8_t* was = pixelRow(b, y);
    if (!f.inBox(y)) {
      if (std::memcmp(now, was, screenWidth) != 0) return false;
    } else if (std::memcmp(now, was, boxLeft) != 0 ||
               std::memcmp(now + boxRight + 1, was + boxRight + 1, screenWidth - boxRight - 1) !=
                   0) {
      return false;
    }
  }
  return true;
}

using Box = std::array<std::uint8_t, (boxRight - boxLeft + 1) * 13>;

Box boxPixels(const Field& f) {
  Box box;
  for (int y = f.boxTop(); y <= f.boxBottom(); ++y)
    std::memcpy(box.data() + (y - f.boxTop()) * (boxRight - boxLeft + 1),
                pixelRow(screen, y) + boxLeft, boxRight - boxLeft + 1);
  return box;
}

// Draws the text on the background in the box and gives the box back as it was.
Box freshlyDrawn(const Field& f, const std::string& text) {
  const Box shown = boxPixels(f);
  for (int y = f.boxTop(); y <= f.boxBottom(); ++y)
    std::memcpy(screen.pixels.data() + y * screenWidth + boxLeft,
                pixelRow(background(), y) + boxLeft, boxRight - boxLeft + 1);
  drawFieldText(text, static_cast<float>(f.row));
  const Box drawn = boxPixels(f);
  for (int y = f.boxTop(); y <= f.boxBottom(); ++y)
    std::memcpy(screen.pixels.data() + y * screenWidth + boxLeft,
                shown.data() + (y - f.boxTop()) * (boxRight - boxLeft + 1), boxRight - boxLeft + 1);
  return drawn;
}

bool onlyBlackAndWhite(const Box& box) {
  return std::all_of(box.begin(), box.end(), [](std::uint8_t c) { return c == 0 || c == 15; });
}

void checkField(const Field& f, const std::string& start, const std::string& text, float cursorX) {
  if (text.size() > 10) fail("longer than 10 characters", text);
  if (!text.empty() && text.back() == ' ') fail("trailing blank", text);
  for (const char c : text)
    if (!(c >= '0' && c <= '9') && c != '-' && start.find(c) == std::string::npos)
      fail("a character neither typed nor there before", text);
  if (cursorX != static_cast<float>(312 + 8 * text.size())) fail("bar not after the text", text);
  if (!unchangedOutsideBox(f)) fail("a pixel outside the value box changed", text);
  const Box shown = boxPixels(f);
  if (!onlyBlackAndWhite(shown)) fail("a colour other than black and white in the box", text);
  if (shown != freshlyDrawn(f, text)) fail("the box is not what drawFieldText draws", text);
}

std::string startingText(std::string_view bytes) {
  std::string text(bytes.substr(0, std::min<std::size_t>(bytes.size(), 10)));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void editAll(const Field& f, const std::string& start, std::string_view keys) {
  const float row = static_cast<float>(f.row);
  const float cursorY = static_cast<float>(16 * f.row + 120);
  screen.pixels = background().pixels;
  std::string text = start;
  drawFieldText(text, row);
  float cursorX = static_cast<float>(312 + 8 * text.size());
  checkField(f, start, text, cursorX);
  for (std::size_t i = 0; i < keys.size();) {
    const std::size_t length = keys[i] == '\0' && i + 1 < keys.size() ? 2 : 1;
    const std::string key(keys.substr(i, length));
    i += length;
    editField(text, key, row, cursorX, cursorY);
    checkField(f, start, text, cursorX);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Field field{rows[data[0] % rows.size()]};
  const std::size_t lineEnd = std::min(bytes.find('\n', 1), bytes.size());
  const std::string start = startingText(bytes.substr(1, lineEnd - 1));
  const std::string_view keys = bytes.substr(std::min(lineEnd + 1, bytes.size()));
  // Nothing happens at the mouse, the keyboard or the clock: the keys reach editField directly.
  TestBackend backend;
  const int status = runSystem(backend, [&] {
    setScreenMode();
    setTextGrid(80, 60);
    editAll(field, start, keys);
  });
  if (status != 0) fail(("the program stopped: " + backend.reports).c_str(), start);
  return 0;
}
