// Replay-script steps written as the text of their lines, for the tests that drive the whole
// program through the replay backend, and the sequences of steps that many of them share.
#pragma once

#include <string>

namespace steps {

// A pixel of the 640 x 480 screen.
struct Point {
  int x, y;
};

std::string move(int x, int y);
// The buttons by name, left, right or middle, or several such as "left+right".
std::string press(const std::string& buttons = "left");
// Every button up.
std::string release();
std::string key(const std::string& name);
// The same key `count` times.
std::string keys(const std::string& name, int count);
// Every character of the text, each a key.
std::string type(const std::string& text);
std::string idle(int polls);
std::string wait(const std::string& seconds);
std::string clock(const std::string& seconds);
std::string breakKey();

// A click at (x, y) of the buttons named, as for press.
std::string click(int x, int y, const std::string& buttons = "left");
// A left-button drag, pressed at `from` and released at `to`, moved through `via` on its way.
std::string drag(Point from, Point to);
std::string drag(Point from, Point via, Point to);

// Polls enough for any picture of the tests to be rendered to its end, a block a poll: three
// times the longest of them, a zoom of some 10000 blocks. The colours flow after.
std::string untilRendered();
// A click in the top-left corner: it stops the colour cycling and selects nothing.
std::string stopCycling();
// The picture rendered and its colours stopped: the program waits for a selection.
std::string renderAndStopCycling();

// The controls where the widget table puts them: the main menu's "APIE PROGRAMA" and
// "PIESIMO SAVYBES"; in the drawing-properties dialog a click into field 1 to 10, a draw
// mode's button (PSET, XOR, AND or OR), "Vykdyk", "Atsauk" and "Pradines".
std::string chooseAbout();
std::string chooseProperties();
std::string selectField(int field);
// A click into the field, as many backspaces as `erased`, then the text typed.
std::string retype(int field, int erased, const std::string& text);
std::string chooseMode(const std::string& mode);
std::string accept();
std::string cancel();
std::string loadDefaults();

}  // namespace steps
