// Every program's command line: --help and --version on standard output with status 0, and
// anything refused with a one-line hint on standard error and status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One program under test. The name is matched literally: help and version output must begin with
// it, and so must each error line. The path is pasted into a shell command. The options leave out
// --help and --version, which the help test adds for every program.
struct Program {
  std::string name, path;
  std::vector<std::string> options;  // as --help shows them
};

// VIEWER, REPLAY_TOOL, BENCH_TOOL and PROJECT_VERSION are macros that the build has to define as
// string literals.
const Program viewer{
    "mandelbrot", VIEWER, {"--pace=full|period", "--record=FILE", "--play=FILE|LINK"}};
const Program replayTool{"mandelbrot-replay",
                         REPLAY_TOOL,
                         {"--out=FILE", "--engine=fast|reference", "--pace=full|period", "--link",
                          "--site=URL", "--film=FILE", "--fps=N", "--scale=N", "--quiet"}};
const Program bench{"mandelbrot-bench",
                    BENCH_TOOL,
                    {"--engine=fast|reference", "--runs=N", "--no-xaos", "--render=VIEW"}};
// A program added here goes through the help and version tests, but its refusals need rows of
// their own in the table below.
const Program* const programs[] = {&viewer, &replayTool, &bench};

// The status is the exit status, or -1 when the command did not exit normally.
struct Outcome {
  int status;
  std::string out, err;
};

// Binary mode keeps each byte as the program wrote it. A file that cannot be opened reads as an
// empty string.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The program run with these arguments, with nothing on standard input and no display.
Outcome run(const Program& program, const std::string& arguments) {
  // The process id keeps test processes running side by side apart. Calls within one process reuse
  // the same folder, which works because each call removes it before returning.
  const fs::path dir = fs::path(testing::TempDir()) / ("command_line_" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The arguments go to the shell unquoted, so it splits them into words and expands quotes and
  // $(printf ...). The refusal cases rely on this to pass control bytes.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + program.path + " " +
                              arguments + " </dev/null >" + (dir / "out").string() + " 2>" +
                              (dir / "err").string();
  // The value is a wait status, not the exit status itself: an exit with 2 comes back as 0x0200,
  // and WEXITSTATUS takes the 2 out.
  const int status = std::system(command.c_str());
  // Both outputs must be read before the folder is removed.
  Outcome r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir / "out"),
            readFile(dir / "err")};
  fs::remove_all(dir);
  return r;
}

TEST(CommandLine, HelpListsTheUsageAndEveryOption) {
  for (const Program* program : programs) {
    SCOPED_TRACE(program->name);
    const Outcome r = run(*program, "--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.starts_with("Usage: " + program->name + " [OPTION]...")) << r.out;
    // A copy, because the program tables are shared by the tests and constant.
    std::vector<std::string> options = program->options;
    options.insert(options.end(), {"--help", "--version"});
    // The line break and two spaces before, and the two spaces after, make the option match whole
    // at the start of its line: "--pace=full" alone would not be found where the help says
    // "--pace=full|period".
    for (const std::string& option : options)
      EXPECT_NE(r.out.find("\n  " + option + "  "), std::string::npos) << option << '\n' << r.out;
    // It fits a terminal of 80 columns.
    std::istringstream lines(r.out);
    // The size counts bytes without the line break, so 79 leaves the last column free, and a
    // character of several bytes counts more than once.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  }
}

TEST(CommandLine, ViewerHelpShowsTheKeysAndPointsToTheManual) {
  const Outcome r = run(viewer, "--help");
  for (const char* text : {"left-button drag", "Esc", "F11", "Ctrl+Break", "mandelbrot(1)"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

TEST(CommandLine, VersionIsTheProjectVersion) {
  for (const Program* program : programs) {
    const Outcome r = run(*program, "--version");
    EXPECT_EQ(r.status, 0) << program->name;
    EXPECT_EQ(r.out, program->name + " " + PROJECT_VERSION + "\n");
    EXPECT_EQ(r.err, "") << program->name;
  }
}

TEST(CommandLine, RefusedCommandLinesGiveOneLineAndStatus2) {
  // Many replay tool rows pass "-" as the operand, so that a missing SCRIPT is not a second reason
  // to refuse them.
  const struct {
    const Program* program;
    // The complaint is only the middle of the line; the loop adds the name and the hint. In the
    // last row the option has 2 + 60 = 62 bytes, of which the first 2 + 38 = 40 are echoed,
    // followed by the full count. In the row before it, the valid UTF-8 pair stays as it is and
    // the stray byte becomes \xff.
    std::string arguments, complaint;
  } cases[] = {
      {&viewer, "--bogus", "unrecognized option '--bogus'"},
      {&replayTool, "- --bogus", "unrecognized option '--bogus'"},
      {&bench, "--bogus", "unrecognized option '--bogus'"},
      {&viewer, "-h", "unrecognized option '-h'"},
      {&viewer, "extra", "unexpected argument 'extra'"},
      {&viewer, "--help=yes", "option '--help' takes no value"},
      {&viewer, "--play", "option '--play' needs a value (FILE|LINK)"},
      {&viewer, "--pace=fast", "invalid value 'fast' for '--pace'"},
      {&replayTool, "", "missing SCRIPT"},
      {&replayTool, "--out a.png", "missing SCRIPT"},
      {&replayTool, "one two", "unexpected argument 'two'"},
      {&replayTool, "- --out", "option '--out' needs a value (FILE)"},
      {&replayTool, "- --engine=slow", "invalid value 'slow' for '--engine'"},
      {&replayTool, "- --pace=slow", "invalid value 'slow' for '--pace'"},
      {&replayTool, "- --pace", "option '--pace' needs a value (full|period)"},
      {&replayTool, "- --version=2", "option '--version' takes no value"},
      {&replayTool, "--link", "missing SCRIPT"},
      {&replayTool, "--link=yes -", "option '--link' takes no value"},
      {&replayTool, "--link - --out a.png", "--out does not go with --link"},
      {&replayTool, "- --site http://127.0.0.1:8640/", "--site goes with --link only"},
      {&replayTool, "--link - --film a.gif", "--film does not go with --link"},
      {&replayTool, "- --fps 10", "--fps goes with --film only"},
      {&replayTool, "- --quiet --scale 2", "--quiet goes with --film only"},
      // The link's own fragment follows the site.
      {&replayTool, "--link - --site 'http://a/#top'",
       "invalid value 'http://a/#top' for '--site'"},
      {&bench, "--runs x", "invalid value 'x' for '--runs'"},
      {&bench, "--no-xaos=1", "option '--no-xaos' takes no value"},
      // What is echoed is quoted: control bytes escaped, a quote mark too, a long one cut.
      {&viewer, "\"$(printf -- '--x\\033[2J')\"", "unrecognized option '--x\\x1b[2J'"},
      {&viewer, "\"$(printf -- '--pace=f\\rast')\"", "invalid value 'f\\rast' for '--pace'"},
      {&replayTool, "- \"it's\"", "unexpected argument 'it\\'s'"},
      {&replayTool, "- --engine=\"$(printf '\\303\\241\\377')\"",
       "invalid value '\xc3\xa1\\xff' for '--engine'"},
      {&bench, "--" + std::string(60, 'x'),
       "unrecognized option '--" + std::string(38, 'x') + "'...(62 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program->name + " " + c.arguments);
    const Outcome r = run(*c.program, c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Comparing the whole text, line break included, also rules out any further line.
    EXPECT_EQ(r.err,
              c.program->name + ": " + c.complaint + " (try '" + c.program->name + " --help')\n");
  }
}

// Options go before or after the operand, as --name=VALUE or --name VALUE, and "--" ends them.
TEST(CommandLine, OptionsInEitherFormAndPlace) {
  // This folder's name differs from the one run() uses, since run() deletes its own after each
  // call and the scripts and pictures here must outlast both runs.
  const fs::path dir =
      fs::path(testing::TempDir()) / ("command_line_forms_" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The temporary stream closes at the end of the statement, so each script is complete on disk
  // before the tool starts.
  for (const char* name : {"script", "-script"})
    std::ofstream(dir / name) << "idle 100000\nkey Esc\nkey Esc\n";
  const std::string script = (dir / "script").string();
  // Each form writes a picture of its own name, so one run cannot satisfy the check meant for the
  // other.
  for (const std::string& arguments :
       {script + " --out " + (dir / "a.png").string() + " --engine reference --pace period",
        "--pace=full --engine=fast --out=" + (dir / "b.png").string() + " -- " +
            (dir / "-script").string()}) {
    SCOPED_TRACE(arguments);
    const Outcome r = run(replayTool, arguments);
    EXPECT_EQ(r.status, 0) << r.err;
  }
  // Status 0 alone would not show that --out was understood; the pictures do, for the separate
  // value and for the one after "=".
  EXPECT_TRUE(fs::exists(dir / "a.png"));
  EXPECT_TRUE(fs::exists(dir / "b.png"));
  // The checks above do not leave the test when they fail, so the folder is removed then too.
  fs::remove_all(dir);
}

}  // namespace
