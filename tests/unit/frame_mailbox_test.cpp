// The frame mailbox alone: which copies of the screen the window gets, and what it has shown.
#include "live/frame_mailbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// An overlay with a visible pointer at column x. The played flag decides whether that position
// matters to the mailbox: a move counts as a change when it is set.
FrameOverlay pointerAt(int x, bool played) {
  FrameOverlay overlay;
  overlay.pointerVisible = true;
  overlay.pointerPlayed = played;
  overlay.pointerX = x;
  return overlay;
}

TEST(FrameMailbox, ACopyAsPostedWaitsUntilTakenOnce) {
  FrameMailbox mailbox;
  Screen screen;
  Frame frame;
  // The mailbox compares the first post with a black screen too, so tests that need an accepted
  // first post change a pixel or a palette entry beforehand.
  EXPECT_FALSE(mailbox.post(screen, {})) << "the black screen the window starts with";
  EXPECT_FALSE(mailbox.take(frame)) << "nothing posted";
  screen.pixels[5] = 3;
  ASSERT_TRUE(mailbox.post(screen, pointerAt(0, false)));
  // Changing the screen between post and take shows that the mailbox holds a copy and not a
  // reference.
  screen.pixels[5] = 4;
  ASSERT_TRUE(mailbox.take(frame));
  EXPECT_EQ(frame.pixels[5], 3) << "the screen as it was at the post";
  EXPECT_TRUE(frame.pointerVisible);
  EXPECT_FALSE(mailbox.take(frame)) << "taken already";
  EXPECT_EQ(frame.pixels[5], 3) << "left untouched";
}

// The second post replaces the first although nobody took it, so a slow window skips stale frames
// and does not queue them.
TEST(FrameMailbox, OfTwoPostsTheWindowTakesTheLater) {
  FrameMailbox mailbox;
  Screen screen;
  screen.pixels[0] = 1;
  mailbox.post(screen, {});
  screen.pixels[0] = 2;
  mailbox.post(screen, {});
  Frame frame;
  ASSERT_TRUE(mailbox.take(frame));
  EXPECT_EQ(frame.pixels[0], 2);
}

// An idle window has nothing new to show: the frame posted last is not posted again, and only
// what the window shows counts as a change.
TEST(FrameMailbox, OnlyWhatTheWindowShowsDifferentlyIsPostedAgain) {
  struct Case {
    const char* name;
    std::function<void(Screen&, FrameOverlay&)> change;
    bool posted;
  };
  const Case cases[] = {
      {"nothing", [](Screen&, FrameOverlay&) {}, false},
      {"the last pixel", [](Screen& s, FrameOverlay&) { s.pixels.back() = 9; }, true},
      {"a palette entry", [](Screen& s, FrameOverlay&) { s.palette[15].blue = 1; }, true},
      {"the pointer shown", [](Screen&, FrameOverlay& o) { o.pointerVisible = true; }, true},
      {"the pointer played", [](Screen&, FrameOverlay& o) { o.pointerPlayed = true; }, true},
      {"a recording plays", [](Screen&, FrameOverlay& o) { o.playing = true; }, true},
      // The window draws its own mouse's pointer where its mouse is.
      {"the window's pointer moved", [](Screen&, FrameOverlay& o) { o.pointerX = 40; }, false},
  };
  // Each case gets a fresh mailbox, so that its change is compared with the same first post and
  // not with the previous case's.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameMailbox mailbox;
    Screen screen;
    screen.pixels[0] = 1;
    FrameOverlay overlay;
    overlay.pointerX = 10;
    ASSERT_TRUE(mailbox.post(screen, overlay));
    c.change(screen, overlay);
    EXPECT_EQ(mailbox.post(screen, overlay), c.posted);
  }
}

// Here the position comes with the post, so moving from 7 to 8 is a visible change, unlike a move
// of the window's own pointer.
TEST(FrameMailbox, APlayedPointerThatMovesIsPostedAgain) {
  FrameMailbox mailbox;
  Screen screen;
  screen.pixels[0] = 1;
  mailbox.post(screen, pointerAt(7, true));
  EXPECT_TRUE(mailbox.post(screen, pointerAt(8, true)));
  Frame frame;
  ASSERT_TRUE(mailbox.take(frame));
  EXPECT_EQ(frame.pointerX, 8);
}

TEST(FrameMailbox, ThePaletteAndTheFrameShownAreTheLastPostsOwn) {
  FrameMailbox mailbox;
  EXPECT_TRUE(mailbox.shownSincePost()) << "nothing shown is waited for at the start";
  Screen screen;
  // The pixels stay black, so the palette alone makes this a new frame.
  screen.palette[2] = {1, 2, 3};
  mailbox.post(screen, {});
  EXPECT_EQ(mailbox.postedPalette()[2], (PaletteEntry{1, 2, 3}));
  EXPECT_FALSE(mailbox.shownSincePost());
  // The report comes from another thread, and the join makes sure it has arrived before the flag
  // is read. No take is needed for it to count.
  std::thread window([&] { mailbox.shown(); });
  window.join();
  EXPECT_TRUE(mailbox.shownSincePost());
  screen.palette[2] = {4, 5, 6};
  mailbox.post(screen, {});
  EXPECT_FALSE(mailbox.shownSincePost());
}

TEST(FrameMailbox, TheListenerHearsOfEachPostOnly) {
  FrameMailbox mailbox;
  int heard = 0;
  mailbox.onPosted([&] { ++heard; });
  Screen screen;
  screen.pixels[1] = 1;
  // The same screen is posted twice and then a changed one, so three calls make two announcements.
  mailbox.post(screen, {});
  mailbox.post(screen, {});
  screen.pixels[1] = 2;
  mailbox.post(screen, {});
  EXPECT_EQ(heard, 2);
}

}  // namespace
