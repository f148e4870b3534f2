// mandelbrot-replay SCRIPT [--out FILE.png] [--engine=fast|reference] [--pace=full|period]
//
// Runs the viewer without a window, the script (a file, or "-" for standard input) standing
// in for the user. `state` steps write their lines to standard output; stop reports and
// errors go to standard error. --out writes the screen as it is when the run ends. --engine
// picks the renderer: the fast one (the default) or the straightforward reference. --pace is
// the viewer's and taken only so that the two accept the same options: a script's time is its
// polls, whatever the pace.
//
// Exit statuses:
//   0    the program ended by itself
//   1    a failure report stopped the program
//   2    the script or the command line was refused
//   3    the steps ran out
//   4    a snap or the --out file could not be written
//   130  the break key
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "control/program.h"
#include "png/png_file.h"
#include "render/render_engine.h"
#include "replay/json_line.h"
#include "replay/replay_backend.h"
#include "script/script.h"
#include "script/script_file.h"
#include "services/screen.h"
#include "state/view_parameters.h"
#include "state/widget_table.h"

namespace {

constexpr int refusedStatus = 2;

struct Options {
  std::string script;
  std::optional<std::string> out;
};

ProgramSyntax syntaxOf(Options& options) {
  return {
      .name = "mandelbrot-replay",
      .operandName = "SCRIPT",
      .summary =
          "Runs the viewer without a window, the steps of SCRIPT (a file, or - for\n"
          "standard input) standing in for the user.",
      .options =
          {
              {"--out", "FILE", "write the screen at the end of the run to FILE (PNG)",
               [&](std::string_view file) {
                 options.out = file;
                 return true;
               }},
              {"--engine", "fast|reference", "the renderer: fast (the default) or reference",
               selectRenderEngine},
              // The viewer's option, taken so that the two take the same: a script's time is
              // its polls, whatever the pace.
              {"--pace", "full|period", "taken as the viewer takes it; changes nothing here",
               [](std::string_view name) { return name == "full" || name == "period"; }},
          },
      .moreHelp =
          "Exit status: 0 the program ended by itself, 1 a failure report, 2 a refused\n"
          "script or command line, 3 the steps ran out, 4 an output file could not be\n"
          "written, 130 the break key.\n"
          "\nThe manual page mandelbrot-replay(1) tells the whole story.\n",
      .takeOperand = [&](std::string_view script) { options.script = script; },
  };
}

std::string stateLine() {
  const ViewParameters& v = viewParameters;
  JsonLine line;
  line.field("drawMode", v.drawMode);
  line.field("cancelFlag", v.cancelFlag);
  line.field("colourFactor", v.colourFactor);
  line.field("iterationLimit", v.iterationLimit);
  line.field("escapeRadius", v.escapeRadius);
  line.field("abortFlag", v.abortFlag);
  line.field("planeXMax", v.planeXMax);
  line.field("planeXMin", v.planeXMin);
  line.field("planeYMax", v.planeYMax);
  line.field("planeYMin", v.planeYMin);
  line.field("screenX1", v.screenX1);
  line.field("screenY1", v.screenY1);
  line.field("screenX2", v.screenX2);
  line.field("screenY2", v.screenY2);
  line.field("scaleX", v.scaleX);
  line.field("scaleY", v.scaleY);
  line.field("cursorX", mainLoopCursor().x);
  line.field("cursorY", mainLoopCursor().y);
  std::vector<std::string> fields;
  for (int i = 1; i <= 10; ++i) fields.push_back(widgetTable[i].text.str());
  line.field("fields", fields);
  return line.str();
}

int replay(Script script, const std::optional<std::string>& out) {
  ReplayBackend backend(std::move(script), stateLine);
  int status = runSystem(backend, programEntry);
  if (out) {
    try {
      writeScreenPng(*out, screen);
    } catch (const PngWriteError& error) {
      std::cerr << error.what() << '\n';
      status = outputFailedStatus;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::optional<int> status = readCommandLine(syntaxOf(options), argc, argv))
    return *status;
  Script script;
  try {
    script = readScriptFile(options.script);
  } catch (const ScriptError& error) {
    std::cerr << error.what() << '\n';
    return refusedStatus;
  }
  return replay(std::move(script), options.out);
}
