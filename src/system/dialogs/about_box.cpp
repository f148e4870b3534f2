#include "dialogs/about_box.h"

#include <cmath>
#include <string>

#include "services/image.h"
#include "services/mouse.h"
#include "services/screen.h"
#include "services/text.h"
#include "services/wait_key_or_click.h"
#include "state/layout.h"
#include "state/program_state.h"
#include "widgets/frames.h"

namespace {

constexpr double left = aboutBoxRect.x1, top = aboutBoxRect.y1;
constexpr double right = aboutBoxRect.x2, bottom = aboutBoxRect.y2;

// Two asterisks in each of the colours 1 to 15, from column 25 to 54 of row 18.
void printColourBar() {
  for (int colour = 1; colour <= 15; ++colour) {
    moveTextCursor(18, 2 * colour + 23);
    setTextColour(colour);
    printText("**", false);
  }
}

void printLine(int row, const char* text) {
  moveTextCursor(row, 20);
  printText(text, true);
}

void printLines() {
  setTextColour(14);
  printLine(20, "  Mandelbroto funkcijos atvaizdavimas.");
  setTextColour(10);
  printLine(22, "  Mandelbroto aibes narsykle,");
  printLine(24, "  sukurta programos autoriu.");
  setTextColour(7);
  printLine(26, "          Versija: 1.1");
}

}  // namespace

void showAboutBox() {
  captureRect(left, top, right, bottom, saveArea);
  fillBox(left, top, right, bottom, 0);
  drawRaisedFrame(left, top, right, bottom);
  printColourBar();
  printLines();
  drawFace(312, 230, 14);
  float buttons = 0, x = 0, y = 0;
  std::string key;
  waitKeyOrClick(buttons, x, y, key);
  mouseHide();
  putImage(left, top, saveArea, PutVerb::Replace);
}

// The smile is two arcs four rows apart with short strokes across it; the stroke angle s is
// stepped as a 32-bit real, which gives the five values 0, 0.3, 0.6, 0.9 and 1.2.
void drawFace(double x, double y, double colour) {
  const double c = std::nearbyint(colour);
  drawCircle(x, y + 6, 10, c);
  drawCircle(x - 4, y + 2, 3, c, 0.5);
  drawCircle(x + 4, y + 2, 3, c, 0.5);
  drawCircle(x, y, 10, c, CircleArc{4, 5.4});
  drawCircle(x, y + 4, 10, c, CircleArc{4, 5.4});
  for (float s = 0; s <= 1.4f; s += 0.3f)
    for (int dy = 1; dy <= 3; ++dy) drawCircle(x, y + dy, 10, c, CircleArc{s + 4.0f, s + 4.1f});
}
