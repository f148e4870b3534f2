/*
 * Runs one table of pointer positions, typed keys and starting contexts through findWidget and
 * checks both results, the widget number and the kind. The table of widgets is built once before
 * the loop, and the kind string carries the context in and the answer out, so each case works on
 * its own copy.
 */
#include "widgets/find_widget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "services/keyboard.h"
#include "state/widget_table.h"

namespace {

struct HitCase {
  const char* what;
  float x, y;
  std::string key;
  std::string kind;  // the context going in
  std::int16_t index;
  std::string kindAfter;
};

TEST(FindWidget, Cases) {
  // A miss gives the number after the last candidate: 21 in "main", whose items are 18 to 20, and
  // 18 elsewhere, where the widgets are 1 to 17. The kind then stays as it came in. Edges count as
  // outside.
  const HitCase cases[] = {
      {"inside the first menu item", 300, 150, "", "main", 18, "apiep"},
      {"inside the second menu item", 300, 190, "", "main", 19, "opcij"},
      {"inside the last menu item", 300, 220, "", "main", 20, "baigt"},
      {"left edge of item 18", 224, 150, "", "main", 21, "main"},
      {"right edge of item 18", 368, 150, "", "main", 21, "main"},
      {"top edge of item 18", 300, 144, "", "main", 21, "main"},
      {"bottom edge of item 20", 300, 232, "", "main", 21, "main"},
      {"between items 18 and 19", 300, 172, "", "main", 21, "main"},
      {"capital B over item 18", 300, 150, "B", "main", 20, "baigt"},
      {"small b off every item", 10, 10, "b", "main", 20, "baigt"},
      {"another key over item 18", 300, 150, "q", "main", 21, "main"},
      {"an extended key", 300, 150, keyText::left, "main", 21, "main"},
      {"NUL and the scan code of B", 300, 150, std::string{'\0', 'B'}, "main", 21, "main"},
      {"inside field 1", 300, 160, "", "", 1, "langa"},
      {"the row fields 1 and 2 share", 300, 164, "", "", 18, ""},
      {"inside field 10", 300, 320, "", "", 10, "langa"},
      {"inside the last mode button", 470, 350, "", "", 17, "orass"},
      {"a kind left from an earlier hit", 10, 10, "", "pseta", 18, "pseta"},
      {"a new hit replaces an earlier kind", 300, 370, "", "pseta", 12, "atsau"},
      {"small v over button 11", 200, 370, "v", "", 18, ""},
      {"capital V over button 11", 200, 370, "V", "", 18, ""},
      {"a field key typed", 300, 160, "2l", "", 1, "langa"},
      {"the context in capitals", 300, 150, "", "MAIN", 1, "langa"},
      {"the context in capitals off the dialog", 300, 140, "", "MAIN", 18, "MAIN"},
      {"the right edge of button 14", 228, 350, "", "", 18, ""},
      {"just left of it", 227, 350, "", "", 14, "pseta"},
      {"just right of the left edge of 15", 230, 350, "", "", 15, "xoras"},
      {"the gap between buttons 11 and 12", 256, 370, "", "", 18, ""},
  };
  // The table is shared state, so it is emptied first and the results rest on buildWidgetTable
  // alone.
  widgetTable = {};
  buildWidgetTable();
  for (const HitCase& c : cases) {
    std::string kind = c.kind;
    // No case expects -1, so a search that leaves the index unset fails.
    std::int16_t index = -1;
    findWidget(c.x, c.y, c.key, kind, index);
    EXPECT_EQ(index, c.index) << c.what;
    EXPECT_EQ(kind, c.kindAfter) << c.what;
  }
}

}  // namespace
