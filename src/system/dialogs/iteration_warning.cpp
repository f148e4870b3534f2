/*
 * Shows a warning box over the picture and turns one key into an answer. The rectangle under the
 * box is saved, drawn over and put back before the key is examined. The save area is shared with
 * the menu and the other boxes, so none of them may open in between.
 */
#include "dialogs/iteration_warning.h"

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

constexpr double left = dialogRect.x1, top = dialogRect.y1;
constexpr double right = dialogRect.x2, bottom = dialogRect.y2;

void printLine(int row, const char* text) {
  moveTextCursor(row, 20);
  printText(text, true);
}

void printWarning(float iterationLimit) {
  setTextColour(12);
  printLine(20, "DEMESIO!!!");
  printLine(24, "Iteraciju skaicius labai didelis:");
  moveTextCursor(28, 20);
  printNumber(iterationLimit);
  printText(".", true);
  printLine(32, "Jei jo nepakeisite, pasensite, kol");
  printLine(36, "programa nupies paveiksla.");
  printLine(40, "Ar norite pakeisti? (t/n)");
  setTextColour(2);
  printLine(44, "Gal 'Ctrl+Break' pades");
}

// Only a to z change; an extended key keeps its NUL and scan code.
std::string upperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

void askIterationWarning(float& answer, float& iterationLimit) {
  // Must come before fillBox, or putImage would bring back the box instead of the picture.
  captureRect(left, top, right, bottom, saveArea);
  fillBox(left, top, right, bottom, 0);
  drawRaisedFrame(left, top, right, bottom);
  printWarning(iterationLimit);
  float buttons = 0, x = 0, y = 0;
  std::string key;
  waitKeyOrClick(buttons, x, y, key);
  mouseHide();
  putImage(left, top, saveArea, PutVerb::Replace);
  key = upperCase(key);
  // With neither key the caller's earlier answer stands: after a T in one pass, a click in the
  // next leaves 1.
  if (key == "T") answer = changeLimitAnswer;
  if (key == "N") answer = renderAnywayAnswer;
}
