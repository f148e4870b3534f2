#include "services/text.h"

#include <cstring>

#include "services/font.h"
#include "services/number_text.h"
#include "services/screen.h"
#include "services/stop.h"
#include "services/text_grid.h"

namespace {

constexpr int columns = 80;

struct TextCursor {
  TextGrid grid = TextGrid::startingMode();
  int row = 1, column = 1, colour = 7;
};
TextCursor text;

// Moves every pixel row up by one text row and blanks the bottom one, as a console does when
// printing runs past its last row.
void scrollUp() {
  const int h = text.grid.cellHeight;
  const int rowBytes = screenWidth * h;
  const int used = text.grid.rows * rowBytes;
  noteScreenWrite(0, text.grid.rows * h - 1);
  std::memmove(screen.pixels.data(), screen.pixels.data() + rowBytes, used - rowBytes);
  std::memset(screen.pixels.data() + used - rowBytes, 0, rowBytes);
}

void newLine() {
  text.column = 1;
  if (text.row < text.grid.rows) {
    ++text.row;
  } else {
    scrollUp();
  }
}

void drawCell(unsigned char code) {
  const int h = text.grid.cellHeight;
  const int x0 = 8 * (text.column - 1), y0 = h * (text.row - 1);
  const auto& glyph = fontGlyphs[code];
  noteScreenWrite(y0, y0 + h - 1);
  for (int y = 0; y < h; ++y) {
    // A tall cell shows each glyph row twice.
    const std::uint8_t bits = glyph[y * 8 / h];
    for (int x = 0; x < 8; ++x) {
      const bool on = (bits >> (7 - x)) & 1;
      screen.pixels[(y0 + y) * screenWidth + x0 + x] =
          static_cast<std::uint8_t>(on ? text.colour : 0);
    }
  }
}

}  // namespace

void resetTextGrid(TextGrid grid) {
  resetTextGrid(grid, grid.defaultColour);
}

void resetTextGrid(TextGrid grid, int colour) {
  text = {grid, 1, 1, colour};
}

void homeTextCursor() {
  text.row = 1;
  text.column = 1;
}

TextState textState() {
  return {text.row, text.column, text.colour};
}

void setTextColour(int colour) {
  checkBreak();
  if (colour < 0 || colour > 15) stopWithFailure("Illegal function call");
  text.colour = colour;
}

void moveTextCursor(int row, int column) {
  checkBreak();
  if (row < 1 || row > text.grid.rows || column < 1 || column > columns)
    stopWithFailure("Illegal function call");
  text.row = row;
  text.column = column;
}

void printText(std::string_view s, bool lineBreak) {
  checkBreak();
  for (const char c : s) {
    // A text that reaches past the last column goes on at the start of the next row.
    if (text.column > columns) newLine();
    drawCell(static_cast<unsigned char>(c));
    ++text.column;
  }
  if (lineBreak) newLine();
}

void printNumber(float value) {
  printText(formatNumber(value) + " ", false);
}
