/*
 * Drives the dialog's event loop with scripted mouse readings, keys and clock times, then checks
 * the field texts, draw mode and cancel flag it leaves behind and the screens on the way. The
 * screen recorded at a poll shows what was drawn before that poll, so the effect of a reading is
 * looked for one index later in polls. The number of polls is checked too, as it tells whether the
 * loop waited for a release or flashed a button. The last test calls the saving and restoring of
 * the texts directly.
 */
#include "dialogs/properties_event_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/field_texts.h"
#include "dialogs/properties_dialog.h"
#include "services/image.h"
#include "services/keyboard.h"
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

// What the fields held before the zoom, and what the zoom wrote into them.
const FieldTexts beforeTexts = {"",   " 2", " 50",  "-2", " .5", "-1",
                                " 1", " 0", " 600", " 0", " 460"};
// Holds the trailing blanks of a mode button's text, so a cancel has to bring those back as well.
const std::string beforeMode = "AND       ";
const FieldTexts zoomTexts = {"",   " 2",   " 50", "-1.5", "-0.1234567", " .25",
                              " 1", " 120", " 0",  " 80",  " 460"};

struct Poll {
  Screen screen;
  bool pointerShown;
};

struct DialogRun {
  std::vector<Poll> polls;
  FieldTexts texts;  // all 10 characters
  std::string mode;
  // Neither outcome leaves -1: accepting gives 0 and cancelling 1, so a flag that was not read
  // fails both checks.
  float cancelFlag = -1;
};

// Opens the dialog over the default picture as the zoom opens it; the backend's readings, keys
// and clock, and its onPoll, drive it.
DialogRun runDialog(TestBackend& b, const std::string& mode = "PSET") {
  DialogRun run;
  const PopUpRun popUp = openOverPicture(b, "dialog", [&] {
    // The backup is taken of these texts, before the zoom's texts are written over them. Saving
    // after the second loop would make a cancel and an accept leave the same texts, and the tests
    // could not tell them apart.
    for (int i = 1; i <= 10; ++i) widgetTable[i].text = beforeTexts[i];
    viewParameters.drawMode = beforeMode;
    saveFieldTexts();
    for (int i = 1; i <= 10; ++i) widgetTable[i].text = zoomTexts[i];
    viewParameters.drawMode = mode;
    runPropertiesDialog();
    for (int i = 1; i <= 10; ++i) run.texts[i] = widgetTable[i].text.str();
    run.mode = viewParameters.drawMode;
    run.cancelFlag = viewParameters.cancelFlag;
  });
  // shown and pointerShown run in parallel, one entry per poll.
  for (std::size_t i = 0; i < popUp.shown.size(); ++i)
    run.polls.push_back({popUp.shown[i], popUp.pointerShown[i]});
  return run;
}

// Widget texts come back at the fixed width of ten, so " 2" is expected with eight blanks behind
// it. Entry 0 stays empty, as it does in DialogRun.
FieldTexts padded(const FieldTexts& texts) {
  FieldTexts result;
  for (int i = 1; i <= 10; ++i) result[i] = (texts[i] + std::string(10, ' ')).substr(0, 10);
  return result;
}

// Only the field texts are padded for the comparison. The mode is compared as given, because
// whether it carries its button's blanks is part of what is tested.
void expectAccepted(const DialogRun& run, const FieldTexts& texts, const std::string& mode) {
  EXPECT_EQ(run.texts, padded(texts));
  EXPECT_EQ(run.mode, mode);
  EXPECT_EQ(run.cancelFlag, 0);
}

// The texts must be those from before the zoom, not the ones the dialog opened with.
void expectCancelled(const DialogRun& run) {
  EXPECT_EQ(run.texts, padded(beforeTexts));
  EXPECT_EQ(run.mode, beforeMode);
  EXPECT_EQ(run.cancelFlag, 1);
}

// Sets the clock at each poll from a list, one time per poll; the last time stays.
std::function<void(TestBackend&)> clockAtPolls(std::vector<float> times) {
  // The count is already 1 at the first poll: with three times, poll 1 takes index 0 and poll 5
  // takes index 2. The list needs at least one time. It is captured by value because the returned
  // function outlives the argument.
  return [times](TestBackend& t) {
    t.clock = times[std::min<std::size_t>(t.polls, times.size()) - 1];
  };
}

enum class Bar { white, black };

// The bar's state in field of label row `row` at column x: black or white over all 9 pixels,
// white around it.
testing::AssertionResult barIs(const Screen& s, int x, int row, Bar bar) {
  const int top = 16 * row + 120;
  // A white bar looks the same as the empty value box, so Bar::white shows only that no black bar
  // stands at x.
  const int colour = bar == Bar::black ? 0 : 15;
  for (int y = top; y <= top + 8; ++y)
    if (s.at(x, y) != colour)
      return testing::AssertionFailure() << "pixel " << x << "," << y << " is " << int(s.at(x, y));
  if (s.at(x, top - 1) != 15 || s.at(x, top + 9) != 15 || s.at(x + 1, top + 4) != 15)
    return testing::AssertionFailure() << "not white around the bar at " << x;
  return testing::AssertionSuccess();
}

// One corner pixel tells the state: the top left is 8 on a pressed button and 15 on a raised one.
bool sunken(const Screen& s, int index) {
  const Widget& w = widgetTable[index];
  return s.at(w.x1, w.y1) == 8;
}

// The centre comes from widgetTable, so the table must be built before such a reading is written
// down.
MouseReading at(int buttons, const Widget& w) {
  return {buttons, (w.x1 + w.x2) / 2, (w.y1 + w.y2) / 2};
}

// Field 1 holds " 2", so its bar stands at x 328, rows 152 to 160.
constexpr int field1Bar = 328;

struct BlinkPass {
  float clock;
  Bar after;  // the bar at the end of the pass
};

// Opens the dialog at the start time and runs one pass per clock time with nothing else
// happening, then a right click; checks the bar after each pass.
DialogRun blinkThrough(float start, const std::vector<BlinkPass>& passes) {
  std::vector<float> times;
  for (const BlinkPass& p : passes) times.push_back(p.clock);
  TestBackend b;
  // The dialog opens at this time and the blink is counted from it. The first poll then moves the
  // clock on to the first pass's time.
  b.clock = start;
  b.onPoll = clockAtPolls(times);
  // One idle reading for each pass, then the press and release of the right button, which makes
  // two polls more than passes.
  b.readings = std::deque<MouseReading>(passes.size(), MouseReading{0, 10, 10});
  b.readings.insert(b.readings.end(), {{2, 10, 10}, {0, 10, 10}});
  const DialogRun run = runDialog(b);
  EXPECT_EQ(run.polls.size(), passes.size() + 2);
  // polls[0] is the screen before the first pass, so pass i is judged at polls[i + 1]. The second
  // bound is needed because a failed EXPECT_EQ above does not stop the function.
  for (std::size_t i = 0; i < passes.size() && i + 1 < run.polls.size(); ++i)
    EXPECT_TRUE(barIs(run.polls[i + 1].screen, field1Bar, 2, passes[i].after))
        << "after the pass at " << passes[i].clock;
  return run;
}

// Counted from the opening at 43200, the bar is still white at 0.5 s and black at 0.6 s, still
// black at 1.0 s and white at 1.1 s. The moments of change themselves thus belong to the half that
// is ending.
TEST(PropertiesEventLoop, TheBarBlinksInvisibleForHalfASecondThenBlack) {
  const std::vector<BlinkPass> passes = {
      {43200.4f, Bar::white}, {43200.5f, Bar::white}, {43200.6f, Bar::black},
      {43201.0f, Bar::black}, {43201.1f, Bar::white}, {43201.5f, Bar::white},
      {43201.7f, Bar::black}, {43202.2f, Bar::white}, {43202.8f, Bar::black},
  };
  const DialogRun run = blinkThrough(43200, passes);
  ASSERT_FALSE(run.polls.empty());
  EXPECT_TRUE(barIs(run.polls[0].screen, field1Bar, 2, Bar::white)) << "invisible at first";
  for (std::size_t i = 1; i <= passes.size() && i < run.polls.size(); ++i)
    EXPECT_TRUE(run.polls[i].pointerShown) << "poll " << i + 1;
  expectAccepted(run, zoomTexts, "PSET");
}

TEST(PropertiesEventLoop, TheBlinkGoesOnAcrossMidnight) {
  blinkThrough(86399.8f, {
                             {86399.9f, Bar::white},
                             {0.1f, Bar::white},
                             {0.5f, Bar::black},
                             {0.75f, Bar::black},
                             {1.0f, Bar::white},
                             {1.4f, Bar::white},
                             {1.6f, Bar::black},
                             {2.1f, Bar::white},
                         });
}

// Field 5 holds " .25": its bar stands at x 344, rows 216 to 224.
TEST(PropertiesEventLoop, ClickingAnotherFieldMovesTheBarAndTheKeys) {
  TestBackend b;
  b.clock = 43200;
  b.onPoll = [](TestBackend& t) {
    t.clock = 43200.7f;  // the visible half: every pass draws the bar black
    // Typed at the fifth poll, once the bar has shown in field 5; the result is in polls[5].
    if (t.polls == 5) t.keys.push("7");
  };
  buildWidgetTable();
  b.readings = {{0, 10, 10}, at(1, widgetTable[5]), {0, 10, 10}, {0, 10, 10},
                {0, 10, 10}, {0, 10, 10},           {2, 10, 10}, {0, 10, 10}};
  const DialogRun run = runDialog(b);
  ASSERT_EQ(run.polls.size(), 8u);
  EXPECT_TRUE(barIs(run.polls[1].screen, field1Bar, 2, Bar::black));
  EXPECT_TRUE(barIs(run.polls[2].screen, field1Bar, 2, Bar::white)) << "gone at the click";
  EXPECT_TRUE(barIs(run.polls[2].screen, 344, 6, Bar::white)) << "not yet in field 5";
  EXPECT_TRUE(barIs(run.polls[4].screen, 344, 6, Bar::black));
  EXPECT_TRUE(barIs(run.polls[4].screen, field1Bar, 2, Bar::white));
  // The 7 goes to field 5 and the bar moves on past it.
  EXPECT_TRUE(barIs(run.polls[5].screen, 352, 6, Bar::white)) << "the editor's white bar";
  EXPECT_TRUE(barIs(run.polls[6].screen, 352, 6, Bar::black));
  EXPECT_TRUE(run.polls[5].pointerShown);
  FieldTexts texts = zoomTexts;
  texts[5] = " .257";
  expectAccepted(run, texts, "PSET");
}

// The click takes the bar away although the field was active already. Later passes draw it at the
// same x, as the text has not changed.
TEST(PropertiesEventLoop, ClickingTheActiveFieldPutsTheBarBackWhereItWas) {
  TestBackend b;
  b.clock = 43200;
  b.onPoll = [](TestBackend& t) { t.clock = 43200.7f; };
  buildWidgetTable();
  b.readings = {{0, 10, 10}, at(1, widgetTable[1]), {0, 10, 10},
                {0, 10, 10}, {2, 10, 10},           {0, 10, 10}};
  const DialogRun run = runDialog(b);
  ASSERT_EQ(run.polls.size(), 6u);
  EXPECT_TRUE(barIs(run.polls[1].screen, field1Bar, 2, Bar::black));
  EXPECT_TRUE(barIs(run.polls[2].screen, field1Bar, 2, Bar::white));
  EXPECT_TRUE(barIs(run.polls[4].screen, field1Bar, 2, Bar::black));
}

TEST(PropertiesEventLoop, AClickedFieldTakesTheKeys) {
  // The label row of each field, with a filler at index 0. Row 8 is the gap between the two
  // blocks.
  const int rows[] = {0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12};
  for (int field = 1; field <= 10; ++field) {
    TestBackend b;
    b.clock = 43200;
    b.onPoll = [](TestBackend& t) {
      t.clock = 43200.7f;
      if (t.polls == 3) t.keys.push("9");
    };
    buildWidgetTable();
    b.readings = {
        at(1, widgetTable[field]), {0, 10, 10}, {0, 10, 10}, {0, 10, 10}, {2, 10, 10}, {0, 10, 10}};
    const DialogRun run = runDialog(b);
    ASSERT_EQ(run.polls.size(), 6u) << field;
    FieldTexts texts = zoomTexts;
    // Field 4 already has ten characters, so the 9 is dropped there.
    if (texts[field].size() < 10) texts[field] += "9";
    expectAccepted(run, texts, "PSET");
    // Text starts at x 312 and takes 8 pixels a character. Field 7 becomes " 1209" with its bar at
    // 352; the full field 4 has its bar at 392, behind the tenth character.
    const int barX = 312 + 8 * static_cast<int>(texts[field].size());
    EXPECT_TRUE(barIs(run.polls[4].screen, barX, rows[field], Bar::black)) << field;
  }
}

// The button sinks at the press and is still sunken at the poll that reports the release, which is
// also the last one. Widget 11 accepts and widget 12 cancels.
TEST(PropertiesEventLoop, VykdykAcceptsAndAtsaukCancelsOnceTheButtonIsReleased) {
  for (const int index : {11, 12}) {
    TestBackend b;
    buildWidgetTable();
    // Released off the button: the choice was made at the press.
    b.readings = {at(1, widgetTable[index]), at(1, widgetTable[index]), {1, 10, 10}, {0, 10, 10}};
    const DialogRun run = runDialog(b);
    ASSERT_EQ(run.polls.size(), 4u) << index;
    EXPECT_FALSE(sunken(run.polls[0].screen, index));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(sunken(run.polls[i].screen, index)) << index;
    if (index == 11) {
      expectAccepted(run, zoomTexts, "PSET");
    } else {
      expectCancelled(run);
    }
  }
}

// PSET flashes once and the other three modes twice. A flash lasts one poll, so the count of
// sunken screens tells the two cases apart.
TEST(PropertiesEventLoop, ModeButtonsSetTheModeAndFlash) {
  const struct {
    int index, flashes;
    std::string mode, shown;
  } cases[] = {
      {14, 1, "PSET      ", "PSET  "},
      {15, 2, "XOR       ", "XOR  "},
      {16, 2, "AND       ", "AND  "},
      {17, 2, "OR        ", "OR  "},
  };
  for (const auto& c : cases) {
    TestBackend b;
    buildWidgetTable();
    // Pressed and at once released: each click of the button shows it sunken at one poll.
    b.readings = {at(1, widgetTable[c.index])};
    for (int i = 0; i < c.flashes; ++i) b.readings.push_back({0, 10, 10});
    b.readings.insert(b.readings.end(), {{2, 10, 10}, {0, 10, 10}});
    // The dialog opens on OR without blanks, so that even a click on OR changes the mode, to its
    // ten-character form.
    const DialogRun run = runDialog(b, "OR");
    // One poll for the press, one for each flash and two for the right click: 4 for PSET, 5 for
    // the others.
    ASSERT_EQ(run.polls.size(), std::size_t(c.flashes + 3)) << c.index;
    for (int i = 1; i <= c.flashes; ++i)
      EXPECT_TRUE(sunken(run.polls[i].screen, c.index)) << c.index << " poll " << i + 1;
    const Screen last = run.polls.back().screen;
    EXPECT_FALSE(sunken(last, c.index)) << c.index;
    const Screen expected = [&] {
      TestBackend reference;
      onFreshScreen(reference, [&] {
        // The expected name is printed once more over the final screen. If that changes no pixel,
        // the name was already there in the right place and colour.
        screen = last;
        setTextColour(2);
        moveTextCursor(42, 53);
        printText(c.shown, false);
      });
      return screen;
    }();
    EXPECT_EQ(last.pixels, expected.pixels) << c.index << ": the mode line shows " << c.shown;
    expectAccepted(run, zoomTexts, c.mode);
  }
}

// Polls 1 to 3 report the button held down and poll 4 its release. It is still sunken at poll 5,
// which is the second flash, and raised again at poll 6.
TEST(PropertiesEventLoop, AHeldModeButtonFlashesOnceMoreAfterTheRelease) {
  TestBackend b;
  buildWidgetTable();
  const MouseReading xorButton = at(1, widgetTable[15]);
  b.readings = {xorButton,   xorButton,   xorButton,  {0, 10, 10},
                {0, 10, 10}, {2, 10, 10}, {0, 10, 10}};
  const DialogRun run = runDialog(b);
  ASSERT_EQ(run.polls.size(), 7u);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(sunken(run.polls[i].screen, 15)) << "poll " << i + 1;
  EXPECT_FALSE(sunken(run.polls[5].screen, 15));
  expectAccepted(run, zoomTexts, "XOR       ");
}

TEST(PropertiesEventLoop, PradinesLoadsTheDefaultsAndShowsThem) {
  TestBackend b;
  buildWidgetTable();
  // Then a click on an empty spot, between the mode line and the mode buttons.
  b.readings = {at(1, widgetTable[13]), {0, 10, 10}, {1, 300, 338}, {1, 300, 338},
                {0, 300, 338},          {2, 10, 10}, {0, 10, 10}};
  const DialogRun run = runDialog(b, "XOR       ");
  ASSERT_EQ(run.polls.size(), 7u);
  // Unlike the zoom's texts, the defaults have no leading blank. The mode becomes PSET without a
  // button's blanks.
  const FieldTexts defaults = {"", "2", "50", "-2", "0.5", "-1", "1", "0", "600", "0", "460"};
  expectAccepted(run, defaults, "PSET");
  // polls[2] is the first screen recorded after the release of Pradines was read, so it serves as
  // the reference for the three polls that follow.
  for (int i = 3; i < 6; ++i)
    EXPECT_EQ(run.polls[i].screen.pixels, run.polls[2].screen.pixels)
        << "the empty spot changes nothing";
  // The fields and the mode line show what opening the dialog on the defaults shows.
  Screen opened;
  TestBackend fresh;
  fresh.readings = {{2, 10, 10}, {0, 10, 10}};
  // Overwritten at each poll, so the screen from the last one, at the release, is what remains.
  fresh.onPoll = [&](TestBackend&) { opened = screen; };
  onFreshScreen(fresh, [&] {
    saveArea.assign(saveAreaWords, 0);
    buildWidgetTable();
    for (int i = 1; i <= 10; ++i) widgetTable[i].text = defaults[i];
    viewParameters.drawMode = "PSET";
    screen.pixels = defaultPicture().pixels;
    runPropertiesDialog();
  });
  EXPECT_EQ(run.polls[2].screen.pixels, opened.pixels);
}

// The key is waiting when the first poll reports a press on Atsauk. Both would cancel, but the
// button would wait for its release, so a single poll shows that Esc closed the dialog.
TEST(PropertiesEventLoop, EscCancelsAtOnce) {
  TestBackend b;
  buildWidgetTable();
  b.keys.push("\x1b");
  b.readings = {at(1, widgetTable[12])};
  const DialogRun run = runDialog(b);
  EXPECT_EQ(run.polls.size(), 1u);
  expectCancelled(run);
}

// The 5 changes field 1 and the click on OR changes the mode, so both have something to undo. The
// click is read at poll 2 and its two flashes take polls 3 and 4; the Esc typed at poll 3
// therefore closes the dialog only at poll 5.
TEST(PropertiesEventLoop, EscAfterEditsGivesBackTheTextsBeforeTheZoom) {
  TestBackend b;
  buildWidgetTable();
  b.onPoll = [](TestBackend& t) {
    if (t.polls == 1) t.keys.push("5");
    if (t.polls == 3) t.keys.push("\x1b");
  };
  b.readings = {{0, 10, 10}, at(1, widgetTable[17]), {0, 10, 10}};
  const DialogRun run = runDialog(b);
  EXPECT_EQ(run.polls.size(), 5u);
  expectCancelled(run);
}

// The places are Atsauk, Pradines, a field, an empty spot and a point outside the frame. None of
// them may do its own work: a right click on Atsauk still accepts.
TEST(PropertiesEventLoop, TheRightButtonAloneAcceptsAnywhere) {
  buildWidgetTable();
  const MouseReading places[] = {at(2, widgetTable[12]),
                                 at(2, widgetTable[13]),
                                 at(2, widgetTable[3]),
                                 {2, 300, 338},
                                 {2, 600, 20}};
  for (const MouseReading& place : places) {
    TestBackend b;
    b.readings = {place, place, {0, place.x, place.y}};
    const DialogRun run = runDialog(b);
    // Accepted at the press, closed once the button is up.
    EXPECT_EQ(run.polls.size(), 3u) << place.x << "," << place.y;
    expectAccepted(run, zoomTexts, "PSET");
  }
}

// Values 3 to 7 are neither the left button alone, 1, nor the right button alone, 2. Held over a
// button for two polls, they must leave the screens alike and the dialog open until the plain
// right click at poll 4.
TEST(PropertiesEventLoop, OtherButtonSetsDoNothing) {
  for (const int buttons : {3, 4, 5, 6, 7}) {
    for (const int index : {11, 12, 15}) {
      TestBackend b;
      buildWidgetTable();
      b.readings = {at(buttons, widgetTable[index]),
                    at(buttons, widgetTable[index]),
                    {0, 10, 10},
                    {2, 10, 10},
                    {0, 10, 10}};
      const DialogRun run = runDialog(b);
      ASSERT_EQ(run.polls.size(), 5u) << buttons << " on " << index;
      for (const Poll& p : run.polls)
        EXPECT_EQ(p.screen.pixels, run.polls[0].screen.pixels) << buttons << " on " << index;
      expectAccepted(run, zoomTexts, "PSET");
    }
  }
}

// The letters must not reach the active field either, which is why the screens have to stay the
// same and the texts unchanged.
TEST(PropertiesEventLoop, LettersNeverChooseAButton) {
  const char* letters[] = {"S", "X", "N", "R", "V", "A", "P", "s", "x", "n", "r", "v", "a", "p"};
  TestBackend b;
  b.onPoll = [&](TestBackend& t) {
    if (t.polls <= int(std::size(letters))) t.keys.push(letters[t.polls - 1]);
  };
  // One idle reading more than there are letters gives the last letter a full pass before the
  // right click. With 14 letters that makes 17 polls.
  b.readings = std::deque<MouseReading>(std::size(letters) + 1, MouseReading{0, 10, 10});
  b.readings.insert(b.readings.end(), {{2, 10, 10}, {0, 10, 10}});
  const DialogRun run = runDialog(b);
  ASSERT_EQ(run.polls.size(), std::size(letters) + 3);
  for (const Poll& p : run.polls) EXPECT_EQ(p.screen.pixels, run.polls[0].screen.pixels);
  expectAccepted(run, zoomTexts, "PSET");
}

// The hit test goes by the key, which no widget of the dialog answers.
TEST(PropertiesEventLoop, AKeyWithTheLeftButtonDownMakesTheClickAMiss) {
  const struct {
    std::string key;
    int index;
    std::string field1;
  } cases[] = {{"5", 11, " 25"}, {"V", 11, " 2"}, {"a", 12, " 2"}, {"-", 15, " 2-"}};
  for (const auto& c : cases) {
    TestBackend b;
    buildWidgetTable();
    // Queued before the first poll, so the key meets the press in the same pass. The second poll
    // reports the button still down without a new key, and this must not count as a fresh press.
    b.keys.push(c.key);
    b.readings = {at(1, widgetTable[c.index]),
                  at(1, widgetTable[c.index]),
                  {0, 10, 10},
                  {2, 10, 10},
                  {0, 10, 10}};
    const DialogRun run = runDialog(b);
    ASSERT_EQ(run.polls.size(), 5u) << c.key;
    for (const Poll& p : run.polls) EXPECT_FALSE(sunken(p.screen, c.index)) << c.key;
    FieldTexts texts = zoomTexts;
    // The key still goes to field 1, the active one, which takes the 5 and the minus but not the
    // letters.
    texts[1] = c.field1;
    expectAccepted(run, texts, "PSET");
  }
}

// Saving cuts trailing blanks only: " 2" keeps its leading one. Restoring fills the texts up to
// ten characters again and sets the cancel flag itself, so the caller need not.
TEST(FieldTexts, SaveTrimsAndRestorePadsAndRaisesTheCancelFlag) {
  buildWidgetTable();
  for (int i = 1; i <= 10; ++i) widgetTable[i].text = zoomTexts[i];
  viewParameters.drawMode = "XOR       ";
  viewParameters.cancelFlag = 0;
  saveFieldTexts();
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(backupTexts[i], zoomTexts[i]);
  EXPECT_EQ(backupTexts[11], "XOR       ") << "the mode is kept as it was";
  // Other values go in first, so the checks below pass only if the restore writes the ten texts
  // and the mode.
  for (int i = 1; i <= 10; ++i) widgetTable[i].text = "123";
  viewParameters.drawMode = "PSET";
  restoreFieldTexts();
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(widgetTable[i].text.str(), padded(zoomTexts)[i]);
  EXPECT_EQ(viewParameters.drawMode, "XOR       ");
  EXPECT_EQ(viewParameters.cancelFlag, 1);
}

}  // namespace
