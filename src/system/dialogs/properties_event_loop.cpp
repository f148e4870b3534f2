#include "dialogs/properties_event_loop.h"

#include <cstdint>
#include <string>

#include "dialogs/draw_mode_line.h"
#include "dialogs/field_texts.h"
#include "services/clock.h"
#include "services/keyboard.h"
#include "services/mouse.h"
#include "services/screen.h"
#include "services/wait_key_or_click.h"
#include "state/layout.h"
#include "state/view_parameters.h"
#include "state/widget_table.h"
#include "widgets/button_face.h"
#include "widgets/field_editor.h"
#include "widgets/find_widget.h"

namespace {

constexpr float secondsPerDay = 86400;
const std::string esc{'\x1b'};

struct Input {
  float buttons = 0, x = 0, y = 0;
  std::string key;
};

void pollMouse(Input& in) {
  mouseShow();
  mouseStatus(in.buttons, in.x, in.y);
}

// The active field and the text cursor bar at the end of its text.
struct FieldCursor {
  std::int16_t field = 1;
  float row = 0, x = 0, y = 0;
  float blinkStart = 0;

  void select(std::int16_t index) {
    const Widget& w = widgetTable[index];
    field = index;
    row = labelRow(index);
    x = static_cast<float>(fieldTextEnd(w.text.trimmed().size()));
    y = cursorBarTop(w);
  }
  void drawBar(double colour) const { drawCursorBar(x, y, colour); }
};

// The clock goes back to 0 at midnight; the blink goes on across it.
float secondsSince(float start) {
  const float elapsed = clockSeconds() - start;
  return elapsed < 0 ? elapsed + secondsPerDay : elapsed;
}

// Invisible (white on the white box) for the first half second of a period, black for the
// rest; a period ends on the first pass after a full second.
void blink(FieldCursor& cursor) {
  if (secondsSince(cursor.blinkStart) <= 0.5f) return;
  cursor.drawBar(0);
  if (secondsSince(cursor.blinkStart) <= 1) return;
  cursor.drawBar(15);
  cursor.blinkStart = clockSeconds();
}

void typeKey(FieldCursor& cursor, const std::string& key) {
  Widget& w = widgetTable[cursor.field];
  std::string text = w.text.trimmed();
  editField(text, key, cursor.row, cursor.x, cursor.y);
  w.text = text;
}

struct ModeButton {
  const char* kind;
  int index, flashes;
};

// The first click waits for the release; the second only flashes the button once more.
constexpr ModeButton modeButtons[] = {{"pseta", widgetNumber::firstModeButton, 1},
                                      {"xoras", widgetNumber::firstModeButton + 1, 2},
                                      {"andas", widgetNumber::firstModeButton + 2, 2},
                                      {"orass", widgetNumber::lastModeButton, 2}};

// Whether the hit closes the dialog. Every hit that leaves it open is acted on once; a click
// on nothing only waits for the release.
bool actOnHit(std::string& lastKind, Input& in) {
  if (lastKind == "vykdk") {
    clickButton(widgetNumber::execute);
    return true;
  }
  if (lastKind == "pradn") {
    clickButton(widgetNumber::defaults);
    resetFieldTexts();
    lastKind.clear();
    return false;
  }
  if (lastKind == "atsau") {
    clickButton(widgetNumber::cancel);
    restoreFieldTexts();
    return true;
  }
  for (const ModeButton& b : modeButtons) {
    if (lastKind != b.kind) continue;
    for (int i = 0; i < b.flashes; ++i) clickButton(b.index);
    showDrawMode(b.index);
    lastKind.clear();
    return false;
  }
  waitForRelease(in.buttons, in.x, in.y);
  return false;
}

// A key in the same pass makes the hit test go by the key, which no dialog widget answers.
bool leftClick(FieldCursor& cursor, std::string& lastKind, Input& in) {
  std::int16_t hit = widgetNumber::firstDialogWidget;
  findWidget(in.x, in.y, in.key, lastKind, hit);
  if (lastKind == "langa") {
    cursor.drawBar(15);
    cursor.select(hit);
    lastKind.clear();
  }
  return actOnHit(lastKind, in);
}

}  // namespace

void propertiesEventLoop() {
  FieldCursor cursor;
  cursor.select(widgetNumber::firstField);
  cursor.blinkStart = clockSeconds();
  std::string lastKind;
  Input in;
  for (;;) {
    pollMouse(in);
    blink(cursor);
    in.key = readKey();
    if (in.key == esc) {
      restoreFieldTexts();
      return;
    }
    if (!in.key.empty()) typeKey(cursor, in.key);
    if (in.buttons == 1) {
      if (leftClick(cursor, lastKind, in)) return;
    } else if (in.buttons == 2) {
      // Accepted at the press, closed at the release: a right button still held would
      // interrupt the new picture at once and open the menu of a right-button pass.
      waitForRelease(in.buttons, in.x, in.y);
      return;
    }
  }
}
