/*
 * Composes replay scripts as text: a basic step becomes one line with its newline, and the longer
 * sequences join such lines in the order they are replayed. Results can therefore be added
 * together with + to make longer scripts. Arguments go into the text unchecked.
 */
#include "support/replay_steps.h"

#include <array>

namespace steps {

namespace {

std::string line(const std::string& text) {
  return text + "\n";
}

}  // namespace

std::string move(int x, int y) {
  return line("move " + std::to_string(x) + " " + std::to_string(y));
}
std::string press(const std::string& buttons) {
  return line("press " + buttons);
}
std::string release() {
  return line("release");
}
std::string key(const std::string& name) {
  return line("key " + name);
}
// A count of zero or less gives empty text, so no step at all.
std::string keys(const std::string& name, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += key(name);
  return text;
}
std::string type(const std::string& text) {
  return line("type " + text);
}
std::string idle(int polls) {
  return line("idle " + std::to_string(polls));
}
std::string wait(const std::string& seconds) {
  return line("wait " + seconds);
}
std::string clock(const std::string& seconds) {
  return line("clock " + seconds);
}
std::string breakKey() {
  return line("break");
}

std::string click(int x, int y, const std::string& buttons) {
  return move(x, y) + press(buttons) + release();
}
std::string drag(Point from, Point to) {
  return move(from.x, from.y) + press() + move(to.x, to.y) + release();
}
std::string drag(Point from, Point via, Point to) {
  return move(from.x, from.y) + press() + move(via.x, via.y) + move(to.x, to.y) + release();
}

std::string untilRendered() {
  return idle(30000);
}
std::string stopCycling() {
  return click(5, 5);
}
// The click must follow the rendering, since a button pressed during it would interrupt the
// picture.
std::string renderAndStopCycling() {
  return untilRendered() + stopCycling();
}

std::string chooseAbout() {
  return click(300, 156);
}
std::string chooseProperties() {
  return click(300, 188);
}
std::string selectField(int field) {
  // The rows are not evenly spaced: field 6 starts at 228 but field 7 at 260, so field 7 is
  // clicked at y = 268. The field must be 1 to 10, as the index is not checked.
  constexpr std::array<int, 10> tops = {148, 164, 180, 196, 212, 228, 260, 276, 292, 308};
  return click(400, tops[static_cast<std::size_t>(field - 1)] + 8);
}
std::string retype(int field, int erased, const std::string& text) {
  return selectField(field) + keys("Backspace", erased) + type(text);
}
std::string chooseMode(const std::string& mode) {
  // Any name but the first three falls through to 430, the place of OR.
  const int x = mode == "PSET" ? 180 : mode == "XOR" ? 270 : mode == "AND" ? 350 : 430;
  return click(x, 348);
}
std::string accept() {
  return click(200, 372);
}
std::string cancel() {
  return click(300, 372);
}
std::string loadDefaults() {
  return click(420, 372);
}

}  // namespace steps
