/*
 * Holds the fast render engine to the reference engine: the same scene is rendered by both, and
 * pixels, cursor, abort flag, polls and work must agree exactly. A Scene is written into the
 * global view parameters, render() calls the renderer until it is no longer interrupted and keeps
 * an Outcome per call, and expectSameAsReference() compares these call by call for the fast engine
 * with and without a limit of one core. Engine, core count, screen and view parameters are
 * process-wide state, so a test that changes the engine or the cores puts them back before it
 * ends. The last tests go below the renderer, to the escape threshold and the batch counters, and
 * check them against a plain square root and the reference count.
 */
#include "render/render_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "render/block_renderer.h"
#include "render/fast/engine_cores.h"
#include "render/fast/escape_count.h"
#include "render/reference/evaluate_point.h"
#include "services/render_work.h"
#include "services/screen.h"
#include "services/stop.h"
#include "state/view_parameters.h"
#include "support/screen_fixture.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The defaults let a test name only what differs. Several scenes are filled by position, for
// example 3000, 2, 0, 0, 200, 150 as limit, radius and the window's corners, so a new field
// belongs at the end: put in the middle it would shift their values without an error wherever the
// types convert.
struct Scene {
  const char* name;
  double xMin = -2, xMax = 0.5, yMin = -1, yMax = 1;
  float limit = 50;
  double radius = 2;
  double x1 = 0, y1 = 0, x2 = 600, y2 = 460;
  const char* drawMode = "PSET";
  bool oldPicture = false;  // drawn over a picture of many colours instead of black
};

// Everything a render leaves behind, the screen as each poll found it, and the work in
// iterations done before each poll and after the last, by which a backend paces the render.
struct Outcome {
  std::vector<std::uint8_t> pixels;
  float cursorX = 0, cursorY = 0, abortFlag = 0;
  int polls = 0;
  std::vector<std::uint64_t> screenAtPolls;
  std::vector<std::int64_t> workAtPolls;
  std::string drawMode;
};

// Xor and multiply as in FNV-1a, but over eight bytes at a time, since it may run at every poll.
// The pixel count has to be a multiple of 8, or the last memcpy would read past the end. The
// palette is not part of it.
std::uint64_t fingerprint(const Screen& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < s.pixels.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.pixels.data() + i, 8);
    h = (h ^ word) * 1099511628211ull;
  }
  return h;
}

void setUp(const Scene& s) {
  auto& v = viewParameters;
  v.planeXMin = s.xMin;
  v.planeXMax = s.xMax;
  v.planeYMin = s.yMin;
  v.planeYMax = s.yMax;
  v.iterationLimit = s.limit;
  v.escapeRadius = s.radius;
  v.screenX1 = s.x1;
  v.screenY1 = s.y1;
  v.screenX2 = s.x2;
  v.screenY2 = s.y2;
  v.drawMode = s.drawMode;
  if (!s.oldPicture) return;
  // Diagonal bands of the colours 0 to 15: the pixel (100, 50) gets (33 + 7) % 16 = 8.
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x) setPixel(x, y, (x / 3 + y / 7) % 16);
}

// What happens to the render from outside: a key pushed at some polls, or a button held for a
// few polls from one on.
struct Input {
  // Poll numbers run on through the resumed calls, because one backend serves them all. A number
  // the render never reaches has no effect.
  std::vector<int> keyAtPolls = {};
  int buttonAtPoll = 0;
  bool recordScreens = false;
  // Runs after every call, the last one too, and before the loop looks at abortFlag, so a change
  // made here must leave that flag alone. Being a plain function pointer, it takes only lambdas
  // without captures.
  void (*beforeNextCall)() = [] {};
  int pollLimit = TestBackend{}.pollLimit;  // the render is stopped after as many polls
};

// An engine, and for the fast one the cores it renders on (0: all the process may run on).
struct Engine {
  const char* name;
  RenderEngine engine;
  int cores = 0;
};
const Engine reference{"reference", RenderEngine::reference};
// Each held to the reference: the workers, and the walk's own thread counting alone.
const Engine fastEngines[] = {{"fast", RenderEngine::fast},
                              {"fast on one core", RenderEngine::fast, 1}};

// Renders the scene with the engine, once and then again after every interruption, as the main
// loop would; returns the outcome after each call.
std::vector<Outcome> render(const Engine& engine, const Scene& s, const Input& in = {}) {
  renderEngine = engine.engine;
  setFastEngineCores(engine.cores);
  std::vector<Outcome> outcomes;
  TestBackend b;
  b.pollLimit = in.pollLimit;
  onFreshScreen(b, [&] {
    setUp(s);
    RenderCursor cursor{static_cast<float>(s.x1), static_cast<float>(s.y1)};
    // Lives outside the loop on purpose: the screens and the work at polls go on growing from call
    // to call, so the outcome of a resumed call also holds those of the calls before it. The other
    // fields are overwritten after each call.
    Outcome out;
    // The result is dropped: this clears work left from before, so that the first poll of this
    // render starts from 0.
    RenderWork::take();
    b.onPoll = [&](TestBackend& t) {
      out.workAtPolls.push_back(t.context->renderWork);
      for (const int k : in.keyAtPolls)
        if (t.polls == k) t.keys.push("k");
      // Two readings with the button down at (3, 4), then one with it up, so the button is
      // released again while the render may still be going on.
      if (t.polls == in.buttonAtPoll) t.readings = {{1, 3, 4}, {1, 3, 4}, {0, 3, 4}};
      if (in.recordScreens) out.screenAtPolls.push_back(fingerprint(screen));
    };
    // The cursor is kept between calls, which is what lets an interrupted render resume where it
    // stopped. An abortFlag of 1 after a call means it was interrupted.
    do {
      renderView(cursor, 16);
      // The work done since the last poll, which no poll has seen. Without this entry the sum over
      // workAtPolls would fall short of the whole render.
      out.workAtPolls.push_back(RenderWork::take());
      out.pixels.assign(screen.pixels.begin(), screen.pixels.end());
      out.cursorX = cursor.x;
      out.cursorY = cursor.y;
      out.abortFlag = viewParameters.abortFlag;
      out.polls = b.polls;
      out.drawMode = viewParameters.drawMode;
      outcomes.push_back(out);
      in.beforeNextCall();
    } while (viewParameters.abortFlag == 1);
  });
  // Later tests that do not choose an engine themselves rely on finding the fast one here, with no
  // limit on its cores.
  renderEngine = RenderEngine::fast;
  setFastEngineCores(0);
  return outcomes;
}

// The number of calls is asserted first because the loop indexes both lists. Pixels, screens and
// work are compared inside EXPECT_TRUE, so that a mismatch reports the scene and the call instead
// of printing whole vectors. Cursors are compared exactly, with no tolerance.
void expectSameAsReference(const Scene& s, const Input& in = {}) {
  const auto expected = render(reference, s, in);
  for (const Engine& engine : fastEngines) {
    const auto fast = render(engine, s, in);
    ASSERT_EQ(fast.size(), expected.size()) << s.name << ", " << engine.name;
    for (std::size_t i = 0; i < fast.size(); ++i) {
      const auto where = [&] {
        return std::string(s.name) + ", " + engine.name + ", call " + std::to_string(i);
      };
      EXPECT_EQ(fast[i].polls, expected[i].polls) << where();
      EXPECT_EQ(fast[i].cursorX, expected[i].cursorX) << where();
      EXPECT_EQ(fast[i].cursorY, expected[i].cursorY) << where();
      EXPECT_EQ(fast[i].abortFlag, expected[i].abortFlag) << where();
      EXPECT_EQ(fast[i].drawMode, expected[i].drawMode) << where();
      EXPECT_TRUE(fast[i].pixels == expected[i].pixels) << where();
      EXPECT_TRUE(fast[i].screenAtPolls == expected[i].screenAtPolls) << where();
      EXPECT_TRUE(fast[i].workAtPolls == expected[i].workAtPolls) << where();
    }
  }
}

// The views a user meets, some on a smaller screen window so that the reference is quick.
const Scene views[] = {
    {"default view"},
    {.name = "default view at 1000", .limit = 1000},
    {.name = "default view at 32767, small window", .limit = 32767, .x2 = 150, .y2 = 100},
    {"boundary at 1000", -0.74855, -0.74205, 0.1101, 0.1153, 1000},
    {.name = "boundary at 32767, small window",
     .xMin = -0.74855,
     .xMax = -0.74205,
     .yMin = 0.1101,
     .yMax = 0.1153,
     .limit = 32767,
     .x2 = 200,
     .y2 = 100},
    {.name = "deep view at 32767, small window",
     .xMin = -0.743648887,
     .xMax = -0.743638887,
     .yMin = 0.131821904,
     .yMax = 0.131829904,
     .limit = 32767,
     .x2 = 100,
     .y2 = 80},
    {"deep view at 2000", -0.743648887, -0.743638887, 0.131821904, 0.131829904, 2000},
    {"zoom with limit 400", -1.5833333, -0.3333333, -0.7826087, 0.3043478, 400},
};

TEST(RenderEngine, TheViewsAreRenderedAsTheReferenceRendersThem) {
  for (const Scene& s : views) expectSameAsReference(s);
}

// The period pace is set by the work of the first picture: 2346788 iterations in 20 s.
TEST(RenderEngine, TheFirstPictureIsTheWorkOfItsPixelsIterationCounts) {
  for (const Engine& engine : {reference, fastEngines[0], fastEngines[1]}) {
    const auto outcomes = render(engine, {"default view"});
    ASSERT_EQ(outcomes.size(), 1u) << engine.name;
    std::int64_t total = 0;
    for (const std::int64_t work : outcomes[0].workAtPolls) total += work;
    EXPECT_EQ(total, 2346788) << engine.name;
    // The first poll comes before the first pixel.
    EXPECT_EQ(outcomes[0].workAtPolls.front(), 0) << engine.name;
  }
}

TEST(RenderEngine, MirroredAndShiftedWindows) {
  // A minimum above its maximum makes the plane run backwards over the window. The edges between
  // pixels are quarters and halves, which a float holds exactly, so the cursor starts precisely on
  // them.
  const Scene scenes[] = {
      {"mirrored in x", 0.5, -2, -1, 1},
      {"mirrored in y", -2, 0.5, 1, -1},
      {"mirrored both ways", 0.5, -2, 1, -1, 200},
      {.name = "offset window", .x1 = 100, .y1 = 30, .x2 = 500, .y2 = 400},
      {.name = "window between pixels", .x1 = 10.25, .y1 = 7.5, .x2 = 333.75, .y2 = 211.5},
      {.name = "window overhanging the screen", .x1 = 500, .y1 = 400, .x2 = 900, .y2 = 700},
      {.name = "window left of and above the screen", .x1 = -150, .y1 = -120, .x2 = 100, .y2 = 90},
      {.name = "window wholly off the screen", .x1 = 700, .y1 = 0, .x2 = 800, .y2 = 100},
      {.name = "narrow window", .x1 = 0, .y1 = 0, .x2 = 1, .y2 = 460},
  };
  for (const Scene& s : scenes) expectSameAsReference(s);
}

// Beyond 2^31 a step of 94 no longer moves a 32-bit cursor: the row, or the picture, ends there
// instead of rendering the same block for ever.
TEST(RenderEngine, WindowsBeyondTheReachOfAThirtyTwoBitCursorEnd) {
  // Near -9999999999 floats lie 1024 apart, so adding 94 rounds back to the same value at once.
  // From 2147483000, stored as 2147483008, they lie 128 apart and 94 rounds up to a step of 128:
  // five steps reach 2^31. Above that the spacing is 256, 94 is less than half of it, and the
  // cursor stands still.
  const Scene scenes[] = {
      {.name = "window far left", .x1 = -9999999999},
      {.name = "window far above", .y1 = -9999999999},
      {.name = "far left and above", .x1 = -9999999999, .y1 = -9999999999},
      {.name = "rows reaching past 2^31", .x1 = 2147483000, .x2 = 9999999999, .y2 = 200},
      {.name = "columns reaching past 2^31", .y1 = 2147483000, .x2 = 200, .y2 = 9999999999},
  };
  for (const Scene& s : scenes) {
    // Checked on the reference alone first, since comparing the engines would not notice both
    // ending wrongly in the same way. The poll limit turns a render that never ends into a failure
    // instead of a hang.
    const auto outcomes = render(reference, s, {.pollLimit = 10000});
    ASSERT_EQ(outcomes.size(), 1u) << s.name;
    EXPECT_EQ(outcomes[0].abortFlag, 0) << s.name;
    EXPECT_TRUE(outcomes[0].cursorX >= s.x2 || outcomes[0].cursorY >= s.y2) << s.name;
    expectSameAsReference(s);
  }
}

TEST(RenderEngine, DrawModesOverAnOldPicture) {
  struct Mode {
    const char* text;
    bool screenAtEveryPoll;  // else only the outcome: the mode is one of the others once trimmed
  };
  const Mode modes[] = {{"PSET", true}, {"AND", true},  {"XOR", true},     {"OR", true},
                        {"pset", true}, {"NONE", true}, {"XOR   ", false}, {" OR", false}};
  for (const Mode& m : modes) {
    // Over black, XOR and OR with a colour both give that colour, just as plain plotting does; the
    // old picture is what makes the modes differ.
    const Scene s{
        .name = m.text, .limit = 60, .x2 = 250, .y2 = 200, .drawMode = m.text, .oldPicture = true};
    expectSameAsReference(s, {.recordScreens = m.screenAtEveryPoll});
  }
}

TEST(RenderEngine, RadiiAndLimitsOutOfTheOrdinary) {
  // The extremes aim at the arithmetic: 1e-170 squared underflows to 0 and 1e300 squared overflows
  // to infinity, so comparing squares directly would go wrong. The limit 40000 is more than a
  // 16-bit count can hold, and 1e-39 is a subnormal float.
  const Scene scenes[] = {
      {.name = "radius 0", .radius = 0},
      {.name = "radius -1", .radius = -1},
      {.name = "radius -0", .radius = -0.0},
      {.name = "radius 1", .radius = 1},  // moduli of exactly 1 are common on the axes
      {.name = "radius 1.5", .radius = 1.5},
      {.name = "radius 1e-170", .radius = 1e-170},
      {.name = "radius 1e300", .limit = 30, .radius = 1e300},
      {.name = "radius inf", .limit = 30, .radius = inf},
      {.name = "radius NaN", .limit = 30, .radius = nan},
      {.name = "limit 50.5", .limit = 50.5f, .x2 = 200, .y2 = 150},
      {.name = "limit 1", .limit = 1},
      {.name = "limit -3", .limit = -3, .x2 = 200, .y2 = 150},
      {.name = "limit 40000", .limit = 40000, .x2 = 200, .y2 = 150},
      {.name = "limit 1e-39", .limit = 1e-39f, .x2 = 100, .y2 = 100},
      {.name = "limit NaN", .limit = std::numeric_limits<float>::quiet_NaN(), .x2 = 40, .y2 = 40},
      {.name = "limit 3, colours 5, 11 and 16", .limit = 3},
  };
  for (const Scene& s : scenes) expectSameAsReference(s);
}

TEST(RenderEngine, InterruptedAtSeveralPollsAndResumed) {
  const Scene xorOver{
      .name = "xor", .limit = 300, .x2 = 300, .y2 = 200, .drawMode = "XOR", .oldPicture = true};
  const Scene deep{"deep", -0.743648887, -0.743638887, 0.131821904, 0.131829904, 3000, 2, 0,
                   0,      200,          150};
  // The deep scene gets up to three interruptions, two of them at neighbouring polls: k = 50 gives
  // 50, 51 and 157. The second then falls right after the render has resumed.
  for (const int k : {1, 2, 3, 50, 371, 800, 2000}) {
    expectSameAsReference(xorOver, {.keyAtPolls = {k}, .recordScreens = true});
    expectSameAsReference(deep, {.keyAtPolls = {k, k + 1, 3 * k + 7}});
  }
}

// The call after an interrupt starts at the same cursor, but with a parameter changed in
// between it is a new picture: nothing counted before may be taken for it.
TEST(RenderEngine, AChangedParameterIsRenderedAfreshFromTheSameCursor) {
  const Scene s{"deep", -0.743648887, -0.743638887, 0.131821904, 0.131829904, 1500, 2, 0,
                0,      300,          200};
  // Most changes are tiny, so that a check for a new picture has to compare exactly. Each field
  // changed here is one that setUp() writes, so the next render starts from the scene's own values
  // again.
  void (*const changes[])() = {
      [] { viewParameters.iterationLimit = 1501; },
      [] { viewParameters.escapeRadius = 2.5; },
      [] { viewParameters.planeXMin = -0.743648886; },
      [] { viewParameters.planeYMax = 0.131829905; },
      [] { viewParameters.screenX2 = 301; },
      [] { viewParameters.drawMode = "XOR"; },  // the counts stay, the plots change
  };
  for (const auto change : changes)
    for (const int k : {2, 300})
      expectSameAsReference(s, {.keyAtPolls = {k}, .beforeNextCall = change});
}

TEST(RenderEngine, AButtonHeldDuringTheRender) {
  const Scene s{.name = "xor", .limit = 300, .drawMode = "XOR", .oldPicture = true};
  for (const int k : {1, 5, 700}) expectSameAsReference(s, {.buttonAtPoll = k});
}

// The break key ends the program from the poll on the system's thread; the workers must not
// outlive the render nor keep it from ending.
TEST(RenderEngine, TheBreakKeyDuringARenderEndsTheProgram) {
  struct Case {
    int poll;
    Engine engine;
  };
  const Case cases[] = {{1, fastEngines[0]},
                        {40, fastEngines[0]},
                        {400, fastEngines[0]},
                        {1, fastEngines[1]},
                        {400, fastEngines[1]}};
  for (const Case& c : cases) {
    // Only the cores are set; the engine is whichever is in force, and render() leaves that as the
    // fast one.
    setFastEngineCores(c.engine.cores);
    TestBackend b;
    const int status = onFreshScreen(b, [&] {
      // The high limit on a deep view makes the render long enough to be still running at poll
      // 400.
      setUp({"deep", -0.743648887, -0.743638887, 0.131821904, 0.131829904, 32767});
      b.onPoll = [&](TestBackend& t) {
        if (t.polls == c.poll) requestBreak();
        if (t.polls > c.poll) t.keys.push("x");  // for the closing prompt
      };
      RenderCursor cursor;
      renderView(cursor, 16);
      ADD_FAILURE() << "the render went on after the break key";
    });
    EXPECT_EQ(status, breakExitStatus) << c.engine.name << ", poll " << c.poll;
  }
  setFastEngineCores(0);
}

TEST(RenderEngine, SelectedByName) {
  EXPECT_TRUE(selectRenderEngine("reference"));
  EXPECT_EQ(renderEngine, RenderEngine::reference);
  EXPECT_FALSE(selectRenderEngine("quick"));
  EXPECT_EQ(renderEngine, RenderEngine::reference);
  // Also leaves the fast engine selected for the tests that follow.
  EXPECT_TRUE(selectRenderEngine("fast"));
  EXPECT_EQ(renderEngine, RenderEngine::fast);
}

// sqrt(s) > r exactly when s > threshold, checked at the threshold and its neighbours.
TEST(EscapeThreshold, SplitsTheSquaredModuliExactly) {
  // A fixed seed, so that a failing radius comes up again on the next run.
  std::mt19937_64 random(7);
  std::vector<double> radii = {0,
                               -0.0,
                               1,
                               2,
                               1.5,
                               0.1,
                               1e-170,
                               1e-160,
                               3e-5,
                               1e10,
                               1e150,
                               1e154,
                               1e155,
                               1e300,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::denorm_min()};
  for (int i = 0; i < 2000; ++i)
    radii.push_back(std::ldexp(std::uniform_real_distribution<double>(1, 2)(random),
                               std::uniform_int_distribution<int>(-60, 60)(random)));
  for (const double r : radii) {
    // The threshold is not simply r * r. For r = 2 the double next above 4 is 4 + 2^-50, whose
    // root, 2 + 2^-52 less a trace, rounds to 2 and so does not escape; the threshold is that
    // double, not 4.
    const double t = escapeThreshold(r);
    EXPECT_FALSE(std::sqrt(t) > r) << r;
    // For radii from 1e155 up the root of the largest double, about 1.34e154, is still not above
    // r. The threshold is then that largest double, its neighbour is infinity, and only an
    // infinite modulus escapes.
    EXPECT_TRUE(std::sqrt(std::nextafter(t, inf)) > r) << r;
    // At radius 0 the neighbour below the threshold is negative and its root is NaN; both
    // comparisons are then false and still agree.
    for (const double s : {std::nextafter(t, -inf), t, std::nextafter(t, inf), 0.0, inf, 4.0})
      EXPECT_EQ(std::sqrt(s) > r, s > t) << r << " " << s;
  }
  // Below a radius of 0 even a modulus of 0 escapes, so no value of s from 0 up marks a boundary
  // and the neighbours are not tried.
  for (const double r : {-1.0, -inf}) {
    for (const double s : {0.0, 1.0, inf}) EXPECT_EQ(std::sqrt(s) > r, s > escapeThreshold(r));
  }
  // Nothing exceeds an infinite or NaN radius, not even an infinite s, so the comparison with the
  // threshold must stay false for it too.
  for (const double s : {0.0, 1.0, inf}) {
    EXPECT_FALSE(s > escapeThreshold(nan));
    EXPECT_FALSE(s > escapeThreshold(inf));
  }
}

// Points whose orbits end in exact cycles, escape late, lie on the radius, or overflow.
std::vector<PlanePoint> testPoints() {
  // Under z*z + c, 0 stays at 0, -1 alternates between -1 and 0, and -2 goes to 2 and stays there,
  // exactly on a radius of 2 without exceeding it. The huge points overflow when squared, and NaN
  // and infinity start out that way.
  std::vector<PlanePoint> points = {
      {0, 0},         {-1, 0},    {-2, 0},    {0.25, 0},    {-0.75, 0},
      {0, 1},         {0, -1},    {1, 0},     {-0.1, 0.1},  {0.3, 0.5},
      {-0.75, 0.1},   {1e300, 0}, {0, 1e200}, {-1.2, 0.15}, {-0.123, 0.745},
      {0.26, 0.0015}, {nan, 0},   {0, inf},   {-1.75, 0},   {-1.7548776662466927, 0}};
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> x(-2.1, 0.6), y(-1.2, 1.2);
  for (int i = 0; i < 3000; ++i) points.push_back({x(random), y(random)});
  std::uniform_real_distribution<double> nearX(-0.74855, -0.74205), nearY(0.1101, 0.1153);
  for (int i = 0; i < 300; ++i) points.push_back({nearX(random), nearY(random)});
  return points;
}

TEST(EscapeCount, BatchesCountAsTheReferenceLoop) {
  const auto points = testPoints();
  struct Rule {
    double radius;
    float limit;
  };
  // Pairs of radius and limit, chosen like the unusual scenes above: limits that are fractional,
  // negative or beyond 16 bits, and radii that nothing or nearly everything exceeds.
  const Rule rules[] = {{2, 50},   {2, 1000},   {2, 32767}, {1, 200},   {0, 10},
                        {-1, 10},  {1e300, 90}, {2, 50.5f}, {2, -3},    {2, 40000},
                        {inf, 20}, {nan, 20},   {2, 1},     {1e-170, 5}};
  // The vector counter may be null, and then the portable one is tested alone.
  std::vector<EscapeCounter> counters = {countEscapesPortable};
  if (const EscapeCounter vector = vectorEscapeCounter()) counters.push_back(vector);
  const std::atomic<bool> stop{false};
  for (const Rule& r : rules) {
    ViewParameters v;
    v.escapeRadius = r.radius;
    v.iterationLimit = r.limit;
    const EscapeRule rule = escapeRuleOf(v);
    std::vector<std::int16_t> expected;
    for (const PlanePoint& c : points) expected.push_back(escapeCount(c, v));
    for (const EscapeCounter counter : counters) {
      // Sizes 1 and 5 are there for batches too short or uneven to fill a vector, and size 0 must
      // count nothing and still report success.
      for (const std::size_t size :
           {points.size(), std::size_t{1}, std::size_t{5}, std::size_t{0}}) {
        // Filled with -1 so that a slot the counter skips does not pass for a count of 0.
        std::vector<std::int16_t> counts(size, -1);
        ASSERT_TRUE(counter(points.data(), counts.data(), size, rule, stop));
        for (std::size_t i = 0; i < size; ++i)
          ASSERT_EQ(counts[i], expected[i]) << "c (" << points[i].cr << ", " << points[i].ci
                                            << ") radius " << r.radius << " limit " << r.limit;
      }
    }
  }
}

TEST(EscapeCount, ABatchStopsWhenAsked) {
  // At -0.75 + 0.001i the escape takes about pi / 0.001, some 3100 iterations, well under the
  // limit of 32767. The flag is already set when the counter is called, so it has to notice it
  // before these points are done and return false; the counts are not looked at then.
  const std::vector<PlanePoint> points(64, PlanePoint{-0.75, 0.001});  // slow to escape
  std::vector<std::int16_t> counts(points.size());
  const std::atomic<bool> stop{true};
  const EscapeRule rule = escapeRuleOf(ViewParameters{.iterationLimit = 32767});
  EXPECT_FALSE(countEscapesPortable(points.data(), counts.data(), counts.size(), rule, stop));
  if (const EscapeCounter vector = vectorEscapeCounter()) {
    EXPECT_FALSE(vector(points.data(), counts.data(), counts.size(), rule, stop));
  }
}

}  // namespace
