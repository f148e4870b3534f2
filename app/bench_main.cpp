// mandelbrot-bench [--engine=fast|reference] [--cores N] [--runs N] [--no-xaos]
// mandelbrot-bench --render VIEW [--engine=fast|reference] [--cores N]
//
// Renders fixed views with the reference renderer and with the chosen engine (the fast one by
// default) and prints, for each, both times, their ratio and the iterations per second, and the
// time of a whole process of ours that renders the view beside that of XaoS rendering the same
// view at 640 x 480 with the same iteration limit (if `xaos` is on the path); then the passes
// the portable counter makes for each view's iterations, the time a key press takes to stop a
// render of the deep view, and each view's time with its polls recorded beside its time
// without.
//
// --cores N holds the bench and every process it starts to N of the cores it may run on, and
// the fast engine to N cores: on one it counts on the rendering thread itself, and XaoS is
// given as many threads.
//
// --render VIEW renders one view in this process, prints the view, the engine and the time,
// and exits: what the whole-process time measures. An unknown VIEW is refused with the list of
// the known ones.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "command_line.h"
#include "render/block_renderer.h"
#include "render/fast/engine_cores.h"
#include "render/fast/escape_count.h"
#include "render/reference/block_walk.h"
#include "render/reference/evaluate_point.h"
#include "render/render_engine.h"
#include "script/poll_record.h"
#include "script/recording.h"
#include "services/run_system.h"
#include "services/screen.h"
#include "state/view_parameters.h"
#include "test_backend/test_backend.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct View {
  const char* name;
  double xMin, xMax, yMin, yMax;
  float limit;
};

const View views[] = {
    {"default-50", -2, 0.5, -1, 1, 50},
    {"default-1000", -2, 0.5, -1, 1, 1000},
    {"default-32767", -2, 0.5, -1, 1, 32767},
    {"boundary-1000", -0.74855, -0.74205, 0.1101, 0.1153, 1000},
    {"boundary-32767", -0.74855, -0.74205, 0.1101, 0.1153, 32767},
    {"deep-32767", -0.743648887, -0.743638887, 0.131821904, 0.131829904, 32767},
};

const View* viewNamed(std::string_view name) {
  for (const View& v : views)
    if (name == v.name) return &v;
  return nullptr;
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the code with no user: the mouse never moves and no key comes, unless the backend's poll
// hook brings one. A stop report goes to standard error.
void runUnattended(TestBackend& backend, const std::function<void()>& code) {
  backend.pollLimit = std::numeric_limits<int>::max();
  runSystem(backend, code);
  std::fputs(backend.reports.c_str(), stderr);
}

void setView(const View& view) {
  viewParameters = {};
  viewParameters.planeXMin = view.xMin;
  viewParameters.planeXMax = view.xMax;
  viewParameters.planeYMin = view.yMin;
  viewParameters.planeYMax = view.yMax;
  viewParameters.iterationLimit = view.limit;
}

// The observer, if any, is told of every poll, as a recording is.
double timeRender(const View& view, RenderEngine engine, PollObserver* observer = nullptr,
                  int* polls = nullptr) {
  TestBackend backend;
  if (observer != nullptr) backend.onPoll = [observer](TestBackend&) { observer->polled({}); };
  double seconds = 0;
  runUnattended(backend, [&] {
    setScreenMode();
    setView(view);
    renderEngine = engine;
    RenderCursor cursor;
    const auto start = Clock::now();
    renderView(cursor, 16);
    seconds = secondsSince(start);
  });
  if (polls != nullptr) *polls = backend.polls;
  return seconds;
}

// The iterations the picture needs, the counts of every pixel the block walk evaluates, and the
// passes the portable counter makes to find them: fewer where an orbit is proven never to
// escape before its count reaches the stop count.
struct Work {
  double iterations = 0, passes = 0;
};

Work workOf(const View& view) {
  struct Counting {
    EscapeRule rule;
    Work work;
    Perimeter evaluate(const Block& b) {
      Perimeter p;
      forEachEvaluatedPixel(b.x, b.y, b.size, [&](float x, float y) {
        const EscapeOutcome outcome = countEscapeAndPasses(pixelToPlane(x, y), rule);
        work.iterations += outcome.count;
        work.passes += outcome.passes;
        p.add(colourOfCount(outcome.count));
      });
      return p;
    }
  };
  TestBackend backend;
  Counting counting{};
  runUnattended(backend, [&] {
    setView(view);
    viewParameters.colourFactor = 16 / view.limit;
    computeScales();
    counting.rule = escapeRuleOf(viewParameters);
    RenderCursor cursor;
    scanRootBlocks(cursor, [&](const Block& root) { walkBlock(root, counting); });
  });
  return counting.work;
}

void printPasses() {
  std::printf("\nthe iterations of each view, and the passes the portable counter makes:\n");
  std::printf("%-15s %12s %12s %7s\n", "view", "iterations", "passes", "share");
  for (const View& view : views) {
    const Work work = workOf(view);
    std::printf("%-15s %12.0f %12.0f %6.1f%%\n", view.name, work.iterations, work.passes,
                work.passes / work.iterations * 100);
  }
}

// The wall time of a whole process, from its start to its end; nullopt when it failed, and
// always in the web build, whose module starts no processes and has no file of its own.
#ifdef __EMSCRIPTEN__
constexpr bool startsProcesses = false;

std::optional<double> timeProcess(const std::vector<std::string>&) {
  return std::nullopt;
}

std::string selfPath() {
  return {};
}
#else
constexpr bool startsProcesses = true;

std::string selfPath() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

std::optional<double> timeProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return std::nullopt;
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = secondsSince(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return seconds;
}
#endif

// The best of some runs: the least disturbed by the rest of the machine.
template <typename Measure>
auto bestOf(int runs, Measure measure) -> decltype(measure()) {
  auto best = measure();
  for (int i = 1; i < runs; ++i) {
    const auto t = measure();
    if (!best || (t && *t < *best)) best = t;
  }
  return best;
}

bool xaosInstalled() {
  return std::system("command -v xaos >/dev/null 2>&1") == 0;
}

// XaoS renders a position file into a PNG; its view is given by centre and size. With cores
// given, it has as many threads.
std::optional<double> timeXaos(const View& view, const std::filesystem::path& dir, int cores) {
  const auto position = dir / (std::string(view.name) + ".xpf");
  std::ofstream(position) << "(initstate)\n(defaultpalette 0)\n(formula 'mandel)\n(maxiter "
                          << view.limit << ")\n(view " << (view.xMin + view.xMax) / 2 << ' '
                          << (view.yMin + view.yMax) / 2 << ' ' << (view.xMax - view.xMin) << ' '
                          << (view.yMax - view.yMin) << ")\n";
  std::vector<std::string> command = {
      "xaos",    "-render",   position.string(),          "-size",
      "640x480", "-basename", (dir / view.name).string(), "-renderimage",
      "256"};
  if (cores > 0) command.insert(command.end(), {"-threads", std::to_string(cores)});
  return timeProcess(command);
}

// The time from a key arriving (the first poll from then on sees it) to the render's return.
double keyLatency(const View& view, double keyAfterSeconds) {
  TestBackend backend;
  double latency = 0;
  runUnattended(backend, [&] {
    setScreenMode();
    setView(view);
    RenderCursor cursor;
    const auto keyAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(keyAfterSeconds));
    // One key, at the first poll from that moment on.
    backend.onPoll = [keyAt, sent = false](TestBackend& b) mutable {
      if (sent || Clock::now() < keyAt) return;
      b.keys.push("k");
      sent = true;
    };
    renderView(cursor, 16);
    latency = std::chrono::duration<double>(Clock::now() - keyAt).count();
  });
  return latency;
}

std::string engineName() {
  return renderEngine == RenderEngine::fast ? "fast" : "reference";
}

// Keys at moments spread over the render; one that comes after the render has ended is not
// counted.
void printLatencies(double renderSeconds) {
  const View& deep = *viewNamed("deep-32767");
  std::printf("\nkey press to the render's return, %s engine, view %s (render %.1f ms):\n",
              engineName().c_str(), deep.name, renderSeconds * 1000);
  double worst = 0, sum = 0;
  int measured = 0;
  for (int i = 0; i < 40; ++i) {
    const double after = renderSeconds * (i % 20 + 0.5) / 20;
    const double latency = keyLatency(deep, after);
    if (latency < 0) continue;
    worst = std::max(worst, latency);
    sum += latency;
    ++measured;
  }
  std::printf("  %d keys during the render: mean %.2f ms, worst %.2f ms\n", measured,
              measured ? sum / measured * 1000 : 0.0, worst * 1000);
}

// Each view's best time with its polls told to a recording, beside its best time without, the
// two measured in turns so that the machine's state weighs on both alike.
void printRecordingCost(int runs, const std::filesystem::path& dir) {
  const int turns = std::max(runs, 25);
  std::printf("\nrendering while the polls are recorded, %s engine, best of %d:\n",
              engineName().c_str(), turns);
  std::printf("%-15s %6s %10s %10s %8s\n", "view", "polls", "without", "recording", "change");
  const auto file = dir / "bench.replay";
  for (const View& view : views) {
    double without = 1e9, with = 1e9;
    int polls = 0;
    for (int i = 0; i < turns; ++i) {
      without = std::min(without, timeRender(view, renderEngine, nullptr, &polls));
      std::filesystem::remove(file);
      RecordingWriter recording(createRecordingFile(file), "bench", 0);
      with = std::min(with, timeRender(view, renderEngine, &recording));
    }
    std::printf("%-15s %6d %9.4fs %9.4fs %+7.1f%%\n", view.name, polls, without, with,
                (with / without - 1) * 100);
    std::fflush(stdout);
  }
}

int benchmark(int runs, bool withXaos, int cores) {
  const RenderEngine chosen = renderEngine;
  withXaos = withXaos && xaosInstalled();
  const auto dir =
      std::filesystem::temp_directory_path() / ("mandelbrot-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  // XaoS without a display: Qt's offscreen platform, its runtime files in our directory.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  double deepSeconds = 0;
  const int engineCores = fastEngineCores();
  std::printf("%u hardware threads, the fast engine on %d core%s, vector kernel %s, engine %s\n",
              std::thread::hardware_concurrency(), engineCores, engineCores == 1 ? "" : "s",
              vectorKernelName(), engineName().c_str());
  std::printf("%-15s %10s %10s %7s %10s %12s %10s %7s\n", "view", "reference", "engine", "ratio",
              "Giter/s", "our process", "xaos", "ours/x");
  for (const View& view : views) {
    const double reference = timeRender(view, RenderEngine::reference);
    const double engine = *bestOf(runs, [&] { return std::optional(timeRender(view, chosen)); });
    if (view.name == std::string_view("deep-32767")) deepSeconds = engine;
    const double iterations = workOf(view).iterations;
    const auto ours = bestOf(runs, [&] {
      std::vector<std::string> command = {selfPath(), "--render", view.name,
                                          "--engine=" + engineName()};
      if (cores > 0) command.push_back("--cores=" + std::to_string(cores));
      return timeProcess(command);
    });
    std::optional<double> xaos;
    if (withXaos) xaos = bestOf(runs, [&] { return timeXaos(view, dir, cores); });
    std::printf("%-15s %9.4fs %9.4fs %6.1fx %10.3f", view.name, reference, engine,
                reference / engine, iterations / engine / 1e9);
    if (ours) {
      std::printf(" %11.4fs", *ours);
    } else {
      std::printf(" %12s", startsProcesses ? "failed" : "-");
    }
    if (xaos) {
      std::printf(" %9.4fs %6.2f\n", *xaos, ours ? *ours / *xaos : 0.0);
    } else {
      std::printf(" %10s\n", "-");
    }
    std::fflush(stdout);
  }
  renderEngine = chosen;
  printPasses();
  printLatencies(deepSeconds);
  printRecordingCost(runs, dir);
  std::filesystem::remove_all(dir);
  return 0;
}

bool wholeNumber(std::string_view n) {
  return !n.empty() && n.find_first_not_of("0123456789") == n.npos;
}

struct Options {
  int runs = 3;
  int cores = 0;  // all the process may run on
  bool withXaos = true;
  std::optional<std::string> renderOnly;  // a view's name
};

ProgramSyntax syntaxOf(Options& options) {
  return {
      .name = "mandelbrot-bench",
      .summary =
          "Times the renderer on fixed views: the reference, the chosen engine, a whole\n"
          "process of ours and XaoS; counts the passes the portable counter makes for\n"
          "each view; and times how long a key takes to stop a render.",
      .options =
          {
              {"--engine", "fast|reference", "the engine timed beside the reference (default fast)",
               selectRenderEngine},
              {"--runs", "N", "the best of N runs of each measurement (default 3)",
               [&](std::string_view n) {
                 options.runs = std::max(1, std::atoi(std::string(n).c_str()));
                 return wholeNumber(n);
               }},
              {"--cores", "N", "the bench, its processes and the engine on N cores",
               [&](std::string_view n) {
                 options.cores = std::atoi(std::string(n).c_str());
                 return wholeNumber(n) && options.cores > 0;
               }},
              {"--no-xaos", "", "leave out the comparison with XaoS",
               [&](std::string_view) {
                 options.withXaos = false;
                 return true;
               }},
              {"--render", "VIEW", "render one view in this process and exit",
               [&](std::string_view name) {
                 options.renderOnly = name;
                 return true;
               }},
          },
      .moreHelp = "The README's section on the renderer tells what the figures mean.\n",
  };
}

// Holds this process, and so the threads and processes it starts, to the first N of the cores
// it may run on; false where it may run on fewer. Where a process cannot be held to cores (in
// the web build), the fast engine's N alone is set.
bool keepToCores(int cores) {
#ifdef __linux__
  cpu_set_t allowed, kept;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  CPU_ZERO(&kept);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    CPU_SET(cpu, &kept);
    ++taken;
  }
  if (CPU_COUNT(&kept) < cores || sched_setaffinity(0, sizeof kept, &kept) != 0) return false;
#endif
  setFastEngineCores(cores);
  return true;
}

int unknownView(std::string_view name) {
  std::fprintf(stderr, "mandelbrot-bench: unknown view \"%.*s\"; the views are:",
               static_cast<int>(name.size()), name.data());
  for (const View& v : views) std::fprintf(stderr, " %s", v.name);
  std::fputs("\n", stderr);
  return 2;
}

int renderOne(const View& view) {
  const double seconds = timeRender(view, renderEngine);
  std::printf("rendered %s with the %s engine in %.4f s\n", view.name, engineName().c_str(),
              seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const ProgramSyntax syntax = syntaxOf(options);
  if (const std::optional<int> status = readCommandLine(syntax, argc, argv)) return *status;
  if (options.cores > 0 && !keepToCores(options.cores))
    return refuseCommandLine(syntax, "--cores " + std::to_string(options.cores) +
                                         ": this process may run on fewer cores");
  if (options.renderOnly) {
    const View* view = viewNamed(*options.renderOnly);
    return view ? renderOne(*view) : unknownView(*options.renderOnly);
  }
  return benchmark(options.runs, options.withXaos, options.cores);
}
