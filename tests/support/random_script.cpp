#include "support/random_script.h"

#include <array>
#include <random>
#include <string_view>
#include <utility>

#include "support/replay_steps.h"

namespace {

using steps::Point;

// Both corners included.
struct Area {
  int x1, y1, x2, y2;
};

constexpr int lastColumn = 639, lastRow = 479;

// The controls where the widget table puts them.
constexpr Area menuItems[] = {{224, 144, 368, 168}, {224, 176, 368, 200}, {224, 208, 368, 232}};
constexpr int aboutItem = 0, propertiesItem = 1, quitItem = 2;
constexpr Area menuArea{224, 144, 368, 232};
constexpr Area dialogArea{144, 132, 480, 389};
constexpr std::array<int, 10> fieldTops = {148, 164, 180, 196, 212, 228, 260, 276, 292, 308};
constexpr int fieldHeight = 16;
constexpr Area executeButton{146, 357, 255, 387};
constexpr Area cancelButton{257, 357, 367, 387};
constexpr Area defaultsButton{369, 357, 478, 387};
constexpr Area modeButtons[] = {
    {146, 341, 228, 355}, {229, 341, 311, 355}, {312, 341, 395, 355}, {396, 341, 478, 355}};

constexpr std::string_view namedKeys[] = {
    "Esc",    "Enter", "Backspace", "Tab", "Space", "Left", "Right", "Up", "Down", "Home", "End",
    "Delete", "F1",    "F2",        "F3",  "F4",    "F5",   "F6",    "F7", "F8",   "F9",   "F10"};

// Values typed into the fields: ordinary ones and those a careless or hostile user types.
constexpr std::string_view radiusValues[] = {"2", "4", "1", "0", "-", "-2", "100", "99999", "0000"};
constexpr std::string_view limitValues[] = {"50",  "20",  "100", "250",  "400",  "401",
                                            "450", "500", "600", "1000", "2000", "0",
                                            "-",   "-1",  "1",   "2",    "16"};
constexpr std::string_view largeLimitValues[] = {"401", "450", "500", "800", "1000", "2000"};
// Limits that make a render slow; typed rarely, and renders are kept short after them.
constexpr std::string_view slowLimitValues[] = {"9999", "99999", "9999999999"};
constexpr std::string_view planeValues[] = {"-2", "1", "-1",    "0",      "3", "-3",
                                            "12", "-", "99999", "-99999", "-0"};
constexpr std::string_view screenValues[] = {"0",   "600",   "460", "639",  "640",   "479",
                                             "480", "99999", "-",   "-100", "300",   "1",
                                             "100", "320",   "-0",  "2",    "-99999"};
// The buttons' hot keys, which the dialog never answers, and the warning's answers.
constexpr std::string_view hotKeyLetters[] = {"S", "X", "N", "R", "V", "A", "P", "s", "x", "v"};
constexpr std::string_view warningAnswers[] = {"t", "T", "n", "N"};
constexpr int limitField = 2;
constexpr int slowLimit = 2000;

// Which buttons a click presses (1 left, 2 right, 4 middle, or a sum).
enum class Buttons { left, right, mostlyLeft, nearlyAlwaysLeft, notLeftAlone, several };

class ScriptWriter {
 public:
  explicit ScriptWriter(std::uint32_t seed) : engine_(seed) {}

  RandomScript script() {
    firstPicture();
    const int episodes = between(3, 12);
    for (int i = 0; i < episodes; ++i) episode();
    return {text_, steps_};
  }

 private:
  // Numbers.
  int below(int n) {
    return static_cast<int>((static_cast<std::uint64_t>(engine_()) * static_cast<unsigned>(n)) >>
                            32);
  }
  int between(int low, int high) { return low + below(high - low + 1); }
  bool chance(int percent) { return below(100) < percent; }
  template <typename T, std::size_t n>
  const T& pick(const T (&list)[n]) {
    return list[below(static_cast<int>(n))];
  }

  // Places.
  int coordinate(int last) {
    if (chance(8)) return chance(50) ? 0 : last;
    return between(0, last);
  }
  Point anywhere() { return {coordinate(lastColumn), coordinate(lastRow)}; }
  Point inside(const Area& a) { return {between(a.x1 + 1, a.x2 - 1), between(a.y1 + 1, a.y2 - 1)}; }
  Point onEdge(const Area& a) {
    if (chance(50)) return {chance(50) ? a.x1 : a.x2, between(a.y1, a.y2)};
    return {between(a.x1, a.x2), chance(50) ? a.y1 : a.y2};
  }
  Area field(int i) const {
    const int top = fieldTops[static_cast<std::size_t>(i - 1)];
    return {144, top, 480, top + fieldHeight};
  }

  // Steps.
  void add(const std::string& step, int count = 1) {
    text_ += step;
    steps_ += count;
  }
  void move(Point p) { add(steps::move(p.x, p.y)); }
  void press(int buttons) {
    std::string names;
    for (const auto& [bit, name] : {std::pair{1, "left"}, {2, "right"}, {4, "middle"}})
      if ((buttons & bit) != 0) names.append(names.empty() ? "" : "+").append(name);
    add(steps::press(names));
  }
  void release() { add(steps::release()); }
  void key(std::string_view name) { add(steps::key(std::string(name))); }
  void type(std::string_view text) {
    add(steps::type(std::string(text)), static_cast<int>(text.size()));
  }
  void idle(int polls) { add(steps::idle(polls)); }
  // Seconds written from whole milliseconds, the same text with every library and locale.
  static std::string seconds(int milliseconds) {
    const std::string fraction = std::to_string(1000 + milliseconds % 1000).substr(1);
    return std::to_string(milliseconds / 1000) + "." + fraction;
  }
  void wait(int milliseconds) { add(steps::wait(seconds(milliseconds))); }
  void clock(int milliseconds) { add(steps::clock(seconds(milliseconds))); }
  // The point is drawn before the buttons: an argument of its own would leave the order in
  // which the two take their numbers to the compiler.
  void click(Point p, Buttons kind = Buttons::left) {
    move(p);
    press(buttonsOf(kind));
    if (chance(5)) idle(between(1, 40));
    release();
  }
  int buttonsOf(Buttons kind) {
    switch (kind) {
      case Buttons::left:
        return 1;
      case Buttons::right:
        return 2;
      case Buttons::mostlyLeft:
        return chance(80) ? 1 : between(2, 7);
      case Buttons::nearlyAlwaysLeft:
        return chance(90) ? 1 : between(2, 7);
      case Buttons::notLeftAlone:
        return between(2, 7);
      case Buttons::several:
        return between(3, 7);
    }
    return 1;
  }
  std::string printableKey() {
    const char c = static_cast<char>(between('!', '~'));
    return std::string(1, c);
  }
  std::string anyKey() {
    const int r = below(100);
    if (r < 35) return chance(85) ? std::to_string(below(10)) : "-";
    if (r < 65) return printableKey();
    return std::string(pick(namedKeys));
  }
  std::string anyKeyButEsc() {
    std::string k = anyKey();
    return k == "Esc" ? "Enter" : k;
  }

  // One step of any kind, wherever the program is.
  void strayStep() {
    const int r = below(100);
    if (r < 20) return move(anywhere());
    if (r < 32) return press(between(1, 7));
    if (r < 44) return release();
    if (r < 64) return key(anyKey());
    if (r < 80) return idle(between(1, 120));
    if (r < 88) return wait(below(3000));
    if (r < 94) return clock(below(86'400'000));
    if (r < 99 || chance(50)) return click(anywhere(), Buttons::mostlyLeft);
    add(steps::breakKey());
  }
  void maybeStray() {
    while (chance(10)) strayStep();
  }

  // Renders: long enough to finish a picture, or cut short by a key or a button.
  void finishRender() {
    if (slowRender_) return idle(between(20, 150));
    idle(chance(75) ? between(9000, 25000) : between(100, 3000));
  }
  void interruptRender() {
    idle(between(1, 300));
    if (chance(60)) return key(anyKey());
    click(anywhere(), Buttons::mostlyLeft);
  }
  void firstPicture() {
    if (chance(75)) return finishRender();
    interruptRender();
    idle(between(1, 50));
  }

  // The colours flow after every render until a click or Esc.
  void stopCycling() {
    const int r = below(100);
    if (r < 80) return click(anywhere());
    if (r < 90) return key("Esc");
    if (r < 95) return click(anywhere(), Buttons::notLeftAlone);
    key(anyKeyButEsc());
  }

  // A drag, sometimes one without width or height, sometimes with a second button added
  // before the release.
  void drag() {
    const Point a = anywhere();
    Point b = anywhere();
    if (chance(5)) b.x = a.x;
    if (chance(5)) b.y = a.y;
    if (chance(10)) b = a;
    move(a);
    press(1);
    const int turns = between(0, 4);
    for (int i = 0; i < turns; ++i) move(chance(70) ? anywhere() : a);
    move(b);
    if (chance(8)) press(between(2, 7));
    maybeStray();
    release();
    idle(between(1, 10));
  }

  // A menu item by any button, a miss (beside, between or on the edge of the items), or a key.
  void chooseFromMenu(int item) {
    const int r = below(100);
    if (r < 82) return click(inside(menuItems[item]), Buttons::nearlyAlwaysLeft);
    if (r < 89) {
      const Point gap{between(menuArea.x1, menuArea.x2),
                      chance(50) ? between(168, 176) : between(200, 208)};
      return click(chance(50) ? gap : onEdge(menuItems[below(3)]), Buttons::mostlyLeft);
    }
    if (r < 93) return click(anywhere(), Buttons::mostlyLeft);
    key(chance(5) ? (chance(50) ? "b" : "B") : anyKeyButEsc());
    maybeStray();
    if (chance(50)) return key(anyKey());
    click(anywhere(), Buttons::mostlyLeft);
  }
  int anyItem() {
    const int r = below(100);
    if (r < 35) return aboutItem;
    if (r < 97) return propertiesItem;
    return quitItem;
  }

  void closeAbout() {
    idle(between(1, 30));
    if (chance(50)) return key(anyKey());
    click(anywhere(), Buttons::mostlyLeft);
  }

  // The dialog.
  std::string valueFor(int i) {
    if (chance(15)) {
      std::string digits = chance(30) ? "-" : "";
      const int length = between(1, 10);
      for (int k = 0; k < length; ++k) digits += chance(5) ? "-" : std::to_string(below(10));
      return digits;
    }
    if (i == 1) return std::string(pick(radiusValues));
    if (i == limitField) return std::string(chance(4) ? pick(slowLimitValues) : pick(limitValues));
    if (i <= 6) return std::string(pick(planeValues));
    return std::string(pick(screenValues));
  }
  void selectField(int i) {
    const Area strip = field(i);
    click(chance(60) ? Point{400, strip.y1 + 8} : inside(strip));
  }
  // Mostly the whole text replaced, sometimes only its end.
  void typeInto(int i) { typeInto(i, valueFor(i)); }
  void typeInto(int i, const std::string& value) {
    const bool cleared = chance(85);
    const int deletions = cleared ? 10 : between(0, 9);
    for (int k = 0; k < deletions; ++k) key(chance(80) ? "Backspace" : "Left");
    if (value.find('-') != std::string::npos || chance(50)) {
      type(value);
    } else {
      for (const char c : value) key(std::string(1, c));
    }
    if (i == limitField) noteLimit(cleared ? value : "99999");
  }
  // What the generator can tell of the limit: whether the next pass warns and renders slowly.
  void noteLimit(const std::string& value) {
    const bool digitsOnly = value.find_first_not_of("0123456789") == std::string::npos;
    const long long limit = digitsOnly ? std::stoll(value) : 0;
    slowRender_ = limit > slowLimit;
    largeLimit_ = limit > 400;
  }
  int anyField() { return chance(35) ? limitField : between(1, 10); }
  void blinkTime() {
    if (chance(70)) return wait(100 * between(1, 15));
    clock(86'399'000 + 100 * between(0, 9));
    idle(between(100, 1500));
  }
  void dialogAction() {
    const int r = below(100);
    if (r < 32) {
      activeField_ = anyField();
      selectField(activeField_);
      return typeInto(activeField_);
    }
    if (r < 36) return typeInto(activeField_);
    if (r < 40) {
      // A screen window without width or height.
      const int first = chance(50) ? 7 : 9;
      const std::string value = valueFor(first);
      for (const int i : {first, first + 1}) {
        selectField(activeField_ = i);
        typeInto(i, value);
      }
      return;
    }
    if (r < 49) return click(inside(pick(modeButtons)));
    if (r < 54) {
      click(inside(defaultsButton));
      slowRender_ = largeLimit_ = false;
      return;
    }
    if (r < 60) {
      // Edges of the strips, the gap between the two blocks of fields, the frame.
      const Point beside[] = {onEdge(field(between(1, 10))),
                              {between(146, 478), between(245, 259)},
                              onEdge(dialogArea),
                              onEdge(pick(modeButtons))};
      return click(pick(beside));
    }
    if (r < 66) return blinkTime();
    if (r < 72) return key(chance(50) ? "Left" : "Backspace");
    if (r < 80) return key(anyKeyButEsc());
    if (r < 84) return click(anywhere(), Buttons::several);
    if (r < 88) return key(pick(hotKeyLetters));
    strayStep();
  }
  void closeDialog() {
    const int r = below(100);
    if (r < 47) return click(inside(executeButton));
    if (r < 62) return click(chance(60) ? inside(dialogArea) : anywhere(), Buttons::right);
    if (r < 75) return click(inside(cancelButton));
    if (r < 88) return key("Esc");
  }
  void editDialog() {
    activeField_ = 1;
    idle(between(1, 20));
    const int actions = between(1, 8);
    for (int i = 0; i < actions; ++i) {
      dialogAction();
      maybeStray();
    }
    if (chance(40)) {
      // A limit that brings the warning before the next render.
      selectField(activeField_ = limitField);
      typeInto(limitField, std::string(pick(largeLimitValues)));
    }
    closeDialog();
  }

  void answerWarning() {
    idle(between(1, 20));
    const int r = below(100);
    if (r < 70) return key(pick(warningAnswers));
    if (r < 85) return key(anyKey());
    click(anywhere(), Buttons::mostlyLeft);
  }

  // One pass of the main loop: the colours stopped, a selection, the menu and what it opens,
  // then the warning and the render of the next pass.
  void pass() {
    stopCycling();
    maybeStray();
    drag();
    const int r = below(100);
    if (r < 60) {
      chooseFromMenu(propertiesItem);
      editDialog();
    } else if (r < 80) {
      chooseFromMenu(aboutItem);
      closeAbout();
    } else {
      chooseFromMenu(anyItem());
    }
    maybeStray();
    nextRender();
  }
  // A right click reopens the menu of the last selection; the program ends after that pass.
  void lastPass() {
    stopCycling();
    click(anywhere(), Buttons::right);
    const int item = anyItem();
    chooseFromMenu(item);
    if (item == propertiesItem) editDialog();
    if (item == aboutItem) closeAbout();
  }
  void nextRender() {
    if (largeLimit_ && chance(85)) answerWarning();
    chance(75) ? finishRender() : interruptRender();
  }
  void breakKey() {
    add(steps::breakKey());
    if (chance(30)) idle(between(1, 100));
    if (chance(70)) key(anyKey());
  }
  void midnight() {
    chance(50) ? clock(86'399'900) : wait(86'399'000);
    idle(between(1, 200));
  }

  void episode() {
    const int r = below(100);
    if (r < 72) return pass();
    if (r < 84) {
      const int steps = between(1, 4);
      for (int i = 0; i < steps; ++i) strayStep();
      return;
    }
    if (r < 88) return midnight();
    if (r < 91) return lastPass();
    if (r < 94) return breakKey();
    if (r < 95) return key("Esc");
    idle(between(1, 3000));
  }

  std::mt19937 engine_;
  std::string text_;
  int steps_ = 0;
  bool slowRender_ = false;  // the last limit typed makes renders slow
  bool largeLimit_ = false;  // and the warning comes before them
  int activeField_ = 1;      // the dialog's field that takes the keys
};

}  // namespace

RandomScript randomScript(std::uint32_t seed) {
  return ScriptWriter(seed).script();
}
