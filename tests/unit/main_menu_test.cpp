/*
 * Scripts keys and mouse readings for the menu, then checks the index it returns and the picture
 * it showed at each poll. Each test fills a TestBackend and calls runMenu, which opens the menu
 * over the default picture and keeps a copy of the screen per poll. Three sampled corner pixels
 * tell whether an item is sunken, and cornersWithPressed gives the values to compare them with. An
 * item returns its own number, 18 to 20, and 21 means that nothing was chosen. The number of polls
 * shows when the menu closed.
 */
#include "dialogs/main_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/block_renderer.h"
#include "services/image.h"
#include "services/keyboard.h"
#include "services/mouse.h"
#include "services/screen.h"
#include "services/text.h"
#include "state/program_state.h"
#include "state/widget_table.h"
#include "support/pop_up.h"
#include "support/screen_fixture.h"

namespace {

// What the menu saw at each poll.
struct Poll {
  bool pointerShown;
  std::array<int, 3> corners;  // top-left pixel of items 18 to 20: 15 raised, 8 sunken
  Screen screen;
};

// The index runMainMenu returned, with one entry in `polls` for each poll, in order.
struct MenuRun {
  std::int16_t index = 0;
  std::vector<Poll> polls;
};

// Opens the menu over the default picture as the program sets it up for the menu, the
// pointer hidden as after a selection unless `pointerShown`.
MenuRun runMenu(TestBackend& b, bool pointerShown = false) {
  MenuRun run;
  // `run` is captured by reference, so the index set inside the pop-up's run is still there when
  // the polls are copied below.
  const PopUpRun popUp = openOverPicture(b, "menu", [&] {
    if (pointerShown) mouseShow();
    run.index = runMainMenu();
  });
  EXPECT_TRUE(polledWithPointer(popUp)) << "the menu polls with the pointer";
  for (std::size_t i = 0; i < popUp.shown.size(); ++i) {
    const Screen& s = popUp.shown[i];
    // The three sampled rows are the top edges of the items, and x 224 is their shared left edge.
    run.polls.push_back(
        {popUp.pointerShown[i], {s.at(224, 144), s.at(224, 176), s.at(224, 208)}, s});
  }
  return run;
}

// The corners with item `pressed` (0 for none) drawn sunken.
std::array<int, 3> cornersWithPressed(int pressed) {
  std::array<int, 3> corners{15, 15, 15};
  // Only 0 and 18 to 20 are valid here: 19 gives {15, 8, 15}, while 21 would index past the end.
  if (pressed != 0) corners[pressed - 18] = 8;
  return corners;
}

TEST(MainMenu, EachItemByEachButton) {
  const struct {
    int item;
    float x, y;
  } items[] = {{18, 300, 156}, {19, 230, 190}, {20, 360, 225}};
  for (const auto& item : items) {
    for (const int button : {1, 2, 4}) {
      TestBackend b;
      // Released off the menu: the choice was made at the hit.
      b.readings = {{button, int(item.x), int(item.y)}, {button, 500, 400}, {0, 500, 400}};
      const MenuRun run = runMenu(b);
      const std::string what =
          "item " + std::to_string(item.item) + ", button " + std::to_string(button);
      EXPECT_EQ(run.index, item.item) << what;
      ASSERT_EQ(run.polls.size(), 3u) << what;
      // The first poll still shows the menu as it was before its reading took effect, so the item
      // appears sunken only from the second poll on.
      EXPECT_EQ(run.polls[0].corners, cornersWithPressed(0)) << what;
      EXPECT_EQ(run.polls[1].corners, cornersWithPressed(item.item)) << what;
      EXPECT_EQ(run.polls[2].corners, cornersWithPressed(item.item)) << what;
    }
  }
}

TEST(MainMenu, TheQuitKeyInEitherCase) {
  for (const char* key : {"b", "B"}) {
    TestBackend b;
    b.keys.push(key);
    b.readings = {{0, 300, 156}};  // over item 18: the key decides
    const MenuRun run = runMenu(b);
    EXPECT_EQ(run.index, 20) << key;
    ASSERT_EQ(run.polls.size(), 2u) << key;
    EXPECT_EQ(run.polls[1].corners, cornersWithPressed(20)) << key;
  }
}

TEST(MainMenu, AnotherKeyChoosesNothingAndTheMenuWaitsForOneMore) {
  const std::string keys[] = {"q", "\x1b", "\r", "1", keyText::left};
  for (const std::string& key : keys) {
    TestBackend b;
    b.keys.push(key);
    b.readings = {{0, 300, 156}};
    // The second key arrives only at the fifth poll, so the menu has to stay open through polls
    // that bring no input.
    b.onPoll = [](TestBackend& t) {
      if (t.polls == 5) t.keys.push("x");
    };
    const MenuRun run = runMenu(b);
    EXPECT_EQ(run.index, 21);
    EXPECT_TRUE(b.keys.empty()) << "the second key is taken";
    // The first key's poll, four of the wait for the next key, and its release check.
    ASSERT_EQ(run.polls.size(), 6u);
    for (const Poll& p : run.polls) EXPECT_EQ(p.corners, cornersWithPressed(0));
  }
}

TEST(MainMenu, AnotherKeyThenAClickClosesAtTheRelease) {
  TestBackend b;
  b.keys.push("z");
  // The press lands on item 18 and moves to item 20 while held, so a click taken as a choice would
  // return one of those instead of 21.
  b.readings = {{0, 300, 156}, {0, 300, 156}, {1, 300, 156}, {1, 300, 220}, {0, 300, 220}};
  const MenuRun run = runMenu(b);
  EXPECT_EQ(run.index, 21) << "a click after the key is not a choice";
  EXPECT_EQ(run.polls.size(), 5u);
}

TEST(MainMenu, AClickOnAnEdgeOrAGapOrOffTheItemsChoosesNothing) {
  // An item is hit only strictly inside its border. These points lie on the outer edges or beyond
  // them; the loops below add both gaps together with the edges that bound them, such as 168 and
  // 176.
  std::vector<std::pair<float, float>> points = {{224, 156}, {368, 156}, {224, 220}, {368, 220},
                                                 {300, 144}, {300, 232}, {300, 240}, {220, 190},
                                                 {370, 190}, {10, 10},   {639, 479}};
  for (float y = 168; y <= 176; ++y) points.push_back({300, y});
  for (float y = 200; y <= 208; ++y) points.push_back({300, y});
  for (const auto& [x, y] : points) {
    TestBackend b;
    b.readings = {{1, int(x), int(y)}, {1, int(x), int(y)}, {0, int(x), int(y)}};
    const MenuRun run = runMenu(b);
    EXPECT_EQ(run.index, 21) << x << "," << y;
    EXPECT_EQ(run.polls.size(), 3u) << "closes at the release: " << x << "," << y;
    for (const Poll& p : run.polls) EXPECT_EQ(p.corners, cornersWithPressed(0)) << x << "," << y;
  }
}

// A button already down at the first poll counts as a press: over item 19 it chooses at once, and
// off the items it leads to 21 at the release.
TEST(MainMenu, OpenedWithTheButtonStillHeld) {
  // The previous selection's menu after a right click: pointer shown, button down.
  {
    TestBackend b;
    b.readings = {{2, 300, 190}, {0, 300, 190}};
    const MenuRun run = runMenu(b, true);
    EXPECT_EQ(run.index, 19);
    EXPECT_EQ(run.polls.size(), 2u);
  }
  {
    TestBackend b;
    b.readings = {{2, 500, 400}, {2, 500, 400}, {2, 500, 400}, {0, 500, 400}};
    const MenuRun run = runMenu(b, true);
    EXPECT_EQ(run.index, 21);
    EXPECT_EQ(run.polls.size(), 4u);
  }
}

TEST(MainMenu, DrawsBlackCaptionsOnGreyRaisedItemsOverThePicture) {
  struct Item {
    int y1, y2, row;
    const char* caption;
  };
  const Item items[] = {
      {144, 168, 20, "APIE PROGRAMA"}, {176, 200, 24, "PIESIMO SAVYBES"}, {208, 232, 28, "BAIGTI"}};
  std::vector<std::set<std::pair<int, int>>> captions;
  for (const Item& item : items) captions.push_back(captionPixels(item.row, 30, item.caption));
  TestBackend b;
  b.keys.push("q");
  b.keys.push("q");
  const MenuRun run = runMenu(b);
  // An assertion rather than an expectation, since the next line refers to the first poll's
  // screen.
  ASSERT_FALSE(run.polls.empty());
  const Screen& shown = run.polls[0].screen;
  const auto expectedAt = [&](int x, int y) {
    for (std::size_t i = 0; i < 3; ++i) {
      const Item& item = items[i];
      if (y < item.y1 || y > item.y2) continue;
      // The order of these checks settles the shared corners: (224, 168) and (368, 144) belong to
      // the light edges, and only (368, 168) is dark.
      if (y == item.y1 || x == 224) return 15;
      if (y == item.y2 || x == 368) return 8;
      if (y == item.y1 + 1 || y == item.y2 - 1 || x == 225 || x == 367) return 7;
      return captions[i].contains({x, y}) ? 0 : 7;
    }
    return 0;  // the gaps between the items
  };
  for (int y = 144; y <= 232; ++y)
    for (int x = 224; x <= 368; ++x) ASSERT_EQ(shown.at(x, y), expectedAt(x, y)) << x << "," << y;
  // Nothing outside the menu's rectangle is drawn.
  Screen outside = shown;
  // Putting the picture's own pixels back inside the rectangle leaves only differences outside it
  // for the comparison of the whole screen.
  for (int y = 144; y <= 232; ++y)
    for (int x = 224; x <= 368; ++x)
      outside.pixels[y * screenWidth + x] = defaultPicture().at(x, y);
  EXPECT_EQ(outside.pixels, defaultPicture().pixels);
}

}  // namespace
