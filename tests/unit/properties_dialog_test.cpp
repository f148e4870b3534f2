/*
 * Opens the properties dialog over the default picture with given field texts and draw mode, and
 * checks the pixels it draws. A scripted right click closes the dialog again, and the screen from
 * its first poll is compared with expected glyphs, strip and button edges, the frame and the
 * picture around it. The last test leaves the dialog out and calls the mode line's functions on a
 * fresh screen. Text positions are rows and columns of 8 by 8 pixels counted from 1, so row 18,
 * column 20 starts at pixel (152, 136).
 */
#include "dialogs/properties_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dialogs/draw_mode_line.h"
#include "dialogs/field_texts.h"
#include "services/image.h"
#include "services/mouse.h"
#include "services/screen.h"
#include "services/text.h"
#include "state/program_state.h"
#include "state/view_parameters.h"
#include "state/widget_table.h"
#include "support/pop_up.h"
#include "support/screen_fixture.h"

namespace {

using FieldTexts = std::array<std::string, 11>;  // 1 to 10

// Texts as a zoom writes them, one of them filling its field.
const FieldTexts zoomTexts = {"",   " 2",   " 50", "-1.5", "-0.1234567", " .25",
                              " 1", " 120", " 0",  " 80",  " 460"};

struct DialogRun {
  std::vector<Screen> shown;  // the screen at each poll
  Screen opened;              // at the first poll
};

// Opens the dialog over the default picture as the zoom opens it; the backend's input closes it.
DialogRun openDialog(TestBackend& b, const std::string& mode = "PSET",
                     const FieldTexts& texts = zoomTexts) {
  DialogRun run;
  run.shown = openOverPicture(b, "dialog", [&] {
                // Texts and mode go in before saveFieldTexts, so the backup taken here equals what
                // the dialog opens with.
                for (int i = 1; i <= 10; ++i) widgetTable[i].text = texts[i];
                viewParameters.drawMode = mode;
                saveFieldTexts();
                runPropertiesDialog();
              }).shown;
  // front is undefined on an empty vector, so a dialog that never polled leaves opened as a
  // default Screen.
  if (!run.shown.empty()) run.opened = run.shown.front();
  return run;
}

// A right click accepts at its first poll; the dialog closes at the release.
DialogRun openAndAccept(const std::string& mode = "PSET", const FieldTexts& texts = zoomTexts) {
  TestBackend b;
  // The press at (10, 10) lies outside the dialog. It takes one poll and the release another,
  // hence the two screens expected below.
  b.readings = {{2, 10, 10}, {0, 10, 10}};
  DialogRun run = openDialog(b, mode, texts);
  EXPECT_EQ(run.shown.size(), 2u);
  return run;
}

// Whether the cells of the text from (row, column) show its glyphs in ink on paper.
testing::AssertionResult cellsShow(const Screen& s, int row, int column, const std::string& text,
                                   int ink, int paper) {
  const Screen seen = s;
  const auto glyphs = captionPixels(row, column, text);
  // Row 20 covers y 152 to 159. Paper pixels are checked as well as ink, so remains of an older
  // text fail just as missing strokes do.
  for (int y = 8 * (row - 1); y < 8 * row; ++y)
    for (int x = 8 * (column - 1); x < 8 * (column - 1 + int(text.size())); ++x) {
      const int expected = glyphs.contains({x, y}) ? ink : paper;
      if (seen.at(x, y) != expected)
        return testing::AssertionFailure() << "'" << text << "': pixel " << x << "," << y << " is "
                                           << int(seen.at(x, y)) << ", expected " << expected;
    }
  return testing::AssertionSuccess();
}

// The row counts strips of 16 pixels, not text rows, and skips 8, the gap between the two blocks.
struct Field {
  int index, row;
  const char* label;  // up to the colon, left of the value box
};
const Field fields[] = {
    {1, 2, "Maks. Z          :"},   {2, 3, "Maks. iterac. sk.:"},  {3, 4, "X1               :"},
    {4, 5, "X2               :"},   {5, 6, "Y1               :"},  {6, 7, "Y2               :"},
    {7, 9, "X1(0-640)        :"},   {8, 10, "X2(0-640)        :"}, {9, 11, "Y1(0-480)        :"},
    {10, 12, "Y2(0-480)        :"},
};

TEST(PropertiesDialog, TitleAndHeadingKeepTheirColoursOnBlack) {
  const DialogRun run = openAndAccept();
  EXPECT_TRUE(cellsShow(run.opened, 18, 20, "Mandelbroto tasko skaiciavimo duomenys:", 14, 0));
  EXPECT_TRUE(cellsShow(run.opened, 32, 20, "Atvaizduojamo lao duomenys:  ", 7, 0));
  // The heading's 29 characters fill columns 20 to 48, so these blanks start right behind it.
  EXPECT_TRUE(cellsShow(run.opened, 32, 49, "           ", 0, 0)) << "black up to the frame";
}

TEST(PropertiesDialog, FieldStripsShadeTheLabelsAndHoldTheValuesBlackOnWhite) {
  const DialogRun run = openAndAccept();
  const Screen& s = run.opened;
  for (const Field& f : fields) {
    // Row 2 gives text row 20, y 152 to 159, inside a strip from y 148 to 164. Row 3 starts at
    // 164, so neighbouring strips share one rule.
    const int textRow = 2 * f.row + 16;
    const int y1 = 16 * f.row + 116, y2 = y1 + 16;
    const std::string what = "field " + std::to_string(f.index);
    // Labels of fields 1 to 6 are in colour 0, those of fields 7 to 10 in colour 8.
    EXPECT_TRUE(cellsShow(s, textRow, 20, f.label, f.index <= 6 ? 0 : 8, 7)) << what;
    EXPECT_TRUE(cellsShow(s, textRow, 40, zoomTexts[f.index], 0, 15)) << what;
    // The value box and the grey strip around it.
    EXPECT_EQ(s.at(306, y1 + 2), 15) << what;
    EXPECT_EQ(s.at(462, y1 + 14), 15) << what;
    EXPECT_EQ(s.at(305, y1 + 8), 7) << what;
    EXPECT_EQ(s.at(463, y1 + 8), 7) << what;
    EXPECT_EQ(s.at(306, y1 + 1), 7) << what;
    // Values start at x 312, and even the longest, ten characters, ends at x 391.
    EXPECT_EQ(s.at(420, y1 + 8), 15) << what << ": the box goes on past the text";
    EXPECT_EQ(s.at(146, y1 + 8), 7) << what;
    EXPECT_EQ(s.at(478, y1 + 8), 7) << what;
    // Black rules where the strips meet, the dialog's frame over their ends.
    EXPECT_EQ(s.at(300, y1), 0) << what;
    EXPECT_EQ(s.at(300, y2), 0) << what;
    EXPECT_EQ(s.at(144, y1 + 8), 15) << what;
    EXPECT_EQ(s.at(145, y1 + 8), 7) << what;
    EXPECT_EQ(s.at(479, y1 + 8), 7) << what;
    EXPECT_EQ(s.at(480, y1 + 8), 8) << what;
  }
  // Between the blocks, above them and below them there is no strip.
  for (const int y : {134, 147, 245, 259, 325, 340})
    for (const int x : {146, 300, 478}) EXPECT_EQ(s.at(x, y), 0) << x << "," << y;
}

// Raised means colour 15 along the left and top edges and 8 along the right and bottom. The test
// reads a few pixels of each edge and two of the face, taking the positions from widgetTable as
// the dialog run left it.
TEST(PropertiesDialog, ButtonsShowDarkCaptionsOnRaisedGreyFaces) {
  const DialogRun run = openAndAccept();
  const Screen& s = run.opened;
  const struct {
    int row, column;
    const char* caption;
    int colour;
  } captions[] = {
      {47, 23, "Vykdyk", 8}, {47, 37, "Atsauk", 8}, {47, 50, "Pradines", 8}, {44, 23, "PSET", 5},
      {44, 33, "XOR", 5},    {44, 44, "AND", 5},    {44, 54, "OR", 5},
  };
  for (const auto& c : captions) EXPECT_TRUE(cellsShow(s, c.row, c.column, c.caption, c.colour, 7));
  for (int index = 11; index <= 17; ++index) {
    const Widget& w = widgetTable[index];
    EXPECT_EQ(s.at(w.x1, w.y1), 15) << index;
    EXPECT_EQ(s.at(w.x1, w.y2 - 1), 15) << index;
    EXPECT_EQ(s.at(w.x2, w.y2), 8) << index;
    EXPECT_EQ(s.at(w.x2, w.y1 + 1), 8) << index;
    EXPECT_EQ(s.at(w.x1 + 1, w.y1 + 1), 7) << index;
    EXPECT_EQ(s.at(w.x2 - 2, w.y2 - 2), 7) << index;
  }
  // The mode buttons abut; the push buttons stand apart, under a black row.
  EXPECT_EQ(s.at(228, 348), 8);
  EXPECT_EQ(s.at(229, 348), 15);
  EXPECT_EQ(s.at(256, 370), 0);
  EXPECT_EQ(s.at(368, 370), 0);
  EXPECT_EQ(s.at(300, 356), 0);
}

// The frame runs along y 132 and 389 and along x 144 and 480. Two shared corners, (480, 132) and
// (144, 389), belong to the light sides; only the bottom right one is dark. A line of colour 7
// lies inside the left, right and bottom edges.
TEST(PropertiesDialog, RaisedFrameOnTheDialogRegion) {
  const DialogRun run = openAndAccept();
  const Screen& s = run.opened;
  for (int x = 144; x <= 480; ++x) {
    EXPECT_EQ(s.at(x, 132), 15) << x;
    EXPECT_EQ(s.at(x, 389), x == 144 ? 15 : 8) << x;
  }
  for (int y = 133; y <= 388; ++y) {
    EXPECT_EQ(s.at(144, y), 15) << y;
    EXPECT_EQ(s.at(480, y), 8) << y;
    EXPECT_EQ(s.at(145, y), 7) << y;
    EXPECT_EQ(s.at(479, y), 7) << y;
  }
  for (int x = 146; x <= 478; ++x) EXPECT_EQ(s.at(x, 388), 7) << x;
}

// The dialog's own rectangle is painted over with the default picture, and then the whole screen
// must equal that picture. A pixel drawn at x 481, one past the frame, would survive this and fail
// the test.
TEST(PropertiesDialog, NothingOutsideItsRegionIsDrawn) {
  const DialogRun run = openAndAccept("XOR       ");
  Screen outside = run.opened;
  for (int y = 132; y <= 389; ++y)
    for (int x = 144; x <= 480; ++x)
      outside.pixels[y * screenWidth + x] = defaultPicture().at(x, y);
  EXPECT_EQ(outside.pixels, defaultPicture().pixels);
}

// A mode chosen in an earlier dialog still carries its button's blanks until a render trims it.
TEST(PropertiesDialog, ModeLineShowsTheModeWithoutItsBlanks) {
  // The bare name and the name with its button's blanks must give the same line: the trimmed name
  // and two blanks.
  const struct {
    std::string mode, shown;
  } cases[] = {
      {"PSET", "PSET  "},      {"PSET      ", "PSET  "}, {"XOR       ", "XOR  "},
      {"AND       ", "AND  "}, {"OR        ", "OR  "},   {"OR", "OR  "},
  };
  for (const auto& c : cases) {
    const DialogRun run = openAndAccept(c.mode);
    const Screen& s = run.opened;
    EXPECT_TRUE(cellsShow(s, 42, 20, "Tasko spalvos charakteristika:   ", 12, 0)) << c.mode;
    EXPECT_TRUE(cellsShow(s, 42, 53, c.shown, 2, 0)) << c.mode;
    // The name starts at column 53, x 416. "PSET  " ends at x 463, so x 464 to 478 must be black,
    // up to the frame's inner line.
    for (int x = 416 + 8 * int(c.shown.size()); x <= 478; ++x)
      for (int y = 328; y <= 335; ++y) ASSERT_EQ(s.at(x, y), 0) << c.mode << ": " << x << "," << y;
  }
}

// The stored mode keeps all ten characters of the button's text, while the line shows the trimmed
// name with two blanks.
TEST(PropertiesDialog, ShowDrawModeTakesTheButtonsWholeTextAndPaintsOverALongerName) {
  const struct {
    int index;
    std::string mode, shown;
  } cases[] = {
      {14, "PSET      ", "PSET  "},
      {15, "XOR       ", "XOR  "},
      {16, "AND       ", "AND  "},
      {17, "OR        ", "OR  "},
  };
  for (const auto& c : cases) {
    TestBackend b;
    std::string mode;
    onFreshScreen(b, [&] {
      buildWidgetTable();
      // PSET is printed first so that a shorter name has something to cover. "OR  " reaches column
      // 56, where the T stood, so its two blanks are needed to remove the rest of the old name.
      viewParameters.drawMode = "PSET";
      printDrawMode();
      showDrawMode(c.index);
      mode = viewParameters.drawMode;
    });
    const Screen s = screen;
    EXPECT_EQ(mode, c.mode);
    EXPECT_TRUE(cellsShow(s, 42, 53, c.shown, 2, 0)) << c.index;
    EXPECT_TRUE(cellsShow(s, 42, 53 + int(c.shown.size()), "  ", 0, 0)) << c.index;
  }
}

}  // namespace
