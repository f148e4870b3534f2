/*
 * Checks what building the widget table and setting a single widget leave in the global table:
 * rounded coordinates and blank-padded, fixed-width strings. The fixture resets this shared state
 * and rebuilds the table before each of its tests, so a test may overwrite an entry without
 * upsetting the next. The last test needs no table and works on text objects alone.
 */
#include "state/widget_table.h"

#include <gtest/gtest.h>

#include "services/number_text.h"
#include "state/view_parameters.h"

namespace {

class WidgetTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Entries 0 and 21 must start out zero, since the rectangle test reads them to show that the
    // build writes nothing there.
    widgetTable = {};
    // Starts from another mode, so that finding PSET afterwards shows the build has set it.
    viewParameters.drawMode = "XOR";
    buildWidgetTable();
  }
};

TEST_F(WidgetTableTest, DefaultsAndDrawMode) {
  const std::array<std::string, 12> expected = {"",  "2", "50",  "-2", "0.5", "-1",
                                                "1", "0", "600", "0",  "460", "PSET"};
  EXPECT_EQ(defaultTexts, expected);
  EXPECT_EQ(viewParameters.drawMode, "PSET");
}

TEST_F(WidgetTableTest, KeysAreCutToTwoCharacters) {
  struct Case {
    int index;
    const char* stored;
    const char* trimmed;
  };
  const Case cases[] = {
      {1, "2l", "2l"}, {7, "9l", "9l"}, {8, "10", "10"}, {9, "11", "11"}, {10, "12", "12"},
      {11, "V ", "V"}, {17, "R ", "R"}, {18, "  ", ""},  {19, "  ", ""},  {20, "b ", "b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(widgetTable[c.index].key.str(), c.stored) << c.index;
    EXPECT_EQ(widgetTable[c.index].key.trimmed(), c.trimmed) << c.index;
  }
  // The dialog reads a field's label line from its key.
  EXPECT_EQ(parseNumber(widgetTable[8].key.str()), 10);
  EXPECT_EQ(parseNumber(widgetTable[10].key.str()), 12);
}

TEST_F(WidgetTableTest, TextsAndKindsArePaddedToTheirWidth) {
  EXPECT_EQ(widgetTable[1].text.str(), "100000    ");
  EXPECT_EQ(widgetTable[14].text.str(), "PSET      ");
  EXPECT_EQ(widgetTable[18].text.str(), "          ");
  EXPECT_EQ(widgetTable[20].kind.str(), "baigt");
  EXPECT_EQ(widgetTable[15].kind.str(), "xoras");
}

TEST_F(WidgetTableTest, Rectangles) {
  struct Rect {
    int index, x1, x2, y1, y2;
  };
  const Rect rects[] = {{1, 144, 480, 148, 164},  {6, 144, 480, 228, 244},
                        {7, 144, 480, 260, 276},  {10, 144, 480, 308, 324},
                        {11, 146, 255, 357, 387}, {13, 369, 478, 357, 387},
                        {14, 146, 228, 341, 355}, {17, 396, 478, 341, 355},
                        {18, 224, 368, 144, 168}, {20, 224, 368, 208, 232}};
  for (const Rect& r : rects) {
    const Widget& w = widgetTable[r.index];
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array{w.x1, w.x2, w.y1, w.y2}),
              (std::array<std::int16_t, 4>{std::int16_t(r.x1), std::int16_t(r.x2),
                                           std::int16_t(r.y1), std::int16_t(r.y2)}))
        << r.index;
  }
  for (int i = 1; i <= 20; ++i) {
    EXPECT_LT(widgetTable[i].x1, widgetTable[i].x2) << i;
    EXPECT_LT(widgetTable[i].y1, widgetTable[i].y2) << i;
  }
  // The entries around the table stay empty.
  EXPECT_EQ(widgetTable[0].x2, 0);
  EXPECT_EQ(widgetTable[21].y2, 0);
}

TEST_F(WidgetTableTest, SetWidgetRoundsHalvesToEvenAndCutsTexts) {
  // The coordinates go in as x1, y1, x2, y2, and the last argument is the entry index. Ties go to
  // the even neighbour: 144.5 gives 144, but 145.5 gives 146.
  setWidget(144.5, 145.5, 2.5, 3.49, "abcdefg", "xyz", "12345678901", 5);
  const Widget& w = widgetTable[5];
  EXPECT_EQ(w.x1, 144);
  EXPECT_EQ(w.y1, 146);
  EXPECT_EQ(w.x2, 2);
  EXPECT_EQ(w.y2, 3);
  EXPECT_EQ(w.kind.str(), "abcde");
  EXPECT_EQ(w.key.str(), "xy");
  EXPECT_EQ(w.text.str(), "1234567890");
  // The reference w still points at entry 5 and sees this second write, which must blank out all
  // ten earlier digits.
  setWidget(0, 0, 1, 1, "", "", "", 5);
  EXPECT_EQ(w.text.str(), std::string(10, ' '));
  EXPECT_EQ(w.text.trimmed(), "");
}

TEST(FixedText, LeadingBlanksStayTrailingOnesGoOnlyWhenTrimmed) {
  FixedText<10> t;
  t = " .5";
  EXPECT_EQ(t.str(), " .5       ");
  EXPECT_EQ(t.trimmed(), " .5");
  EXPECT_EQ(withoutTrailingBlanks("PSET      "), "PSET");
  EXPECT_EQ(withoutTrailingBlanks("   "), "");
  EXPECT_EQ(withoutTrailingBlanks(" a b "), " a b");
}

}  // namespace
