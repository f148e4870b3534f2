// mandelbrot-replay SCRIPT [--out FILE.png] [--engine=fast|reference] [--pace=full|period]
//                   [--film FILE.gif|.webm|.mp4 [--fps N] [--scale N] [--quiet]]
// mandelbrot-replay --link SCRIPT [--site URL]
//
// Runs the viewer without a window, the script (a file, or "-" for standard input) standing
// in for the user. `state` steps write their lines to standard output; stop reports and
// errors go to standard error. --out writes the screen as it is when the run ends. --engine
// picks the renderer: the fast one (the default) or the straightforward reference. --pace is
// the viewer's and taken only so that the two accept the same options: a script's time is its
// polls, whatever the pace. --film writes the session as a film, as the window would have
// shown it (replay_film.h); the web build makes none. The script is read as it runs: a line
// it is refused at ends the run when the polls come to it, with its message and nothing
// written after it. --link runs nothing: it prints the link that plays the script in the page
// at URL (by default the one `./run.sh --web` serves), or in `mandelbrot --play`, the script
// read whole and refused as a run would refuse it.
//
// Exit statuses:
//   0    the program ended by itself
//   1    a failure report stopped the program
//   2    the script or the command line was refused
//   3    the steps ran out
//   4    a snap, the --out file or the film could not be written
//   130  the break key
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "command_line.h"
#include "control/program.h"
#include "png/png_file.h"
#include "render/render_engine.h"
#include "replay/replay_backend.h"
#include "script/script.h"
#include "script/script_file.h"
#include "services/run_system.h"
#include "services/screen.h"
#include "state/view_parameters.h"
#include "state/widget_table.h"
#include "state_line.h"
#include "whole_file/whole_file.h"
#if MANDELBROT_FILMS
#include "replay_film.h"
#endif
#ifdef MANDELBROT_LINKS
#include "link/session_link.h"
#endif

namespace {

#ifdef MANDELBROT_LINKS
// Where `./run.sh --web` serves the page.
constexpr std::string_view defaultSite = "http://127.0.0.1:8640/";
#endif

struct Options {
  std::string script;
  std::optional<std::string> out;
  bool link = false;
  std::optional<std::string> site;
#if MANDELBROT_FILMS
  std::optional<FilmRequest> film;
  FilmFormat filmFormat;
  bool quiet = false;
  std::optional<std::string_view> filmOnly;  // the first option that goes with --film only
#endif
};

#if MANDELBROT_FILMS
// A whole number from first to last.
bool readNumber(std::string_view text, int first, int last, int& number) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < first || value > last)
    return false;
  number = value;
  return true;
}

std::vector<Option> filmOptions(Options& options) {
  return {
      {"--film", "FILE", "write the session as a film: .gif, .webm or .mp4",
       [&](std::string_view file) {
         options.film = FilmRequest{.path = std::string(file), .format = {}, .quiet = false};
         return true;
       }},
      {"--fps", "N", "the film's frames a second, 1 to 60 (30)",
       [&](std::string_view n) {
         options.filmOnly = options.filmOnly.value_or("--fps");
         return readNumber(n, 1, 60, options.filmFormat.fps);
       }},
      {"--scale", "N", "the film N times larger, 1 to 8 (1)",
       [&](std::string_view n) {
         options.filmOnly = options.filmOnly.value_or("--scale");
         return readNumber(n, 1, 8, options.filmFormat.scale);
       }},
      {"--quiet", "", "no progress line while the film is written",
       [&](std::string_view) {
         options.filmOnly = options.filmOnly.value_or("--quiet");
         options.quiet = true;
         return true;
       }},
  };
}
#endif

ProgramSyntax syntaxOf(Options& options) {
  ProgramSyntax syntax{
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
#ifdef MANDELBROT_LINKS
              {"--link", "", "print the link that plays SCRIPT, and run nothing",
               [&](std::string_view) {
                 options.link = true;
                 return true;
               }},
              // The link's own fragment comes after the site's address.
              {"--site", "URL", "the page the link opens; ./run.sh --web's by default",
               [&](std::string_view url) {
                 options.site = url;
                 return url.find('#') == std::string_view::npos;
               }},
#endif
          },
      .moreHelp =
          "Exit status: 0 the program ended by itself, 1 a failure report, 2 a refused\n"
          "script or command line, 3 the steps ran out, 4 an output file could not be\n"
          "written, 130 the break key.\n"
          "\nThe manual page mandelbrot-replay(1) tells the whole story.\n",
      .takeOperand = [&](std::string_view script) { options.script = script; },
  };
#if MANDELBROT_FILMS
  for (Option& option : filmOptions(options)) syntax.options.push_back(std::move(option));
#endif
  return syntax;
}

// The values the `state` steps show, as the program holds them now.
StateValues currentState() {
  StateValues state{viewParameters, mainLoopCursor(), {}};
  for (int i = widgetNumber::firstField; i <= widgetNumber::lastField; ++i)
    state.fields.push_back(widgetTable[i].text.str());
  return state;
}

int writeOut(int status, const std::optional<std::string>& out) {
  if (out && status != scriptRefusedStatus) {
    try {
      writeScreenPng(*out, screen);
    } catch (const PngWriteError& error) {
      std::cerr << error.what() << '\n';
      status = outputFailedStatus;
    }
  }
  return status;
}

#ifdef MANDELBROT_LINKS
// Prints the link of the script, read whole; the status to exit with.
int printLink(const Options& options) {
  try {
    const std::string text = readScriptFile(options.script);
    if (text.size() > largestLinkedRecording) {
      std::cerr << options.script << ": larger than " << (largestLinkedRecording >> 20)
                << " MiB, more than a link holds\n";
      return scriptRefusedStatus;
    }
    std::cout << sessionLink(options.site.value_or(std::string(defaultSite)), text) << '\n';
    return 0;
  } catch (const ScriptError& error) {
    std::cerr << error.what() << '\n';
    return scriptRefusedStatus;
  }
}
#endif

int replay(const Options& options) {
  std::optional<ReplayBackend> backend;
  try {
    backend.emplace(openScriptFile(options.script), [] { return stateLine(currentState()); });
  } catch (const ScriptError& error) {
    std::cerr << error.what() << '\n';
    return scriptRefusedStatus;
  }
  return writeOut(runSystem(*backend, programEntry), options.out);
}

#if MANDELBROT_FILMS
// The replay watched by its film, which is written as the run goes.
int replayAsFilm(const Options& options) {
  std::optional<ReplayFilm> film;
  std::optional<ReplayBackend> backend;
  try {
    film.emplace(*options.film, openScriptFile(options.script), options.script);
    backend.emplace(film->steps(), [] { return stateLine(currentState()); });
  } catch (const ScriptError& error) {
    std::cerr << error.what() << '\n';
    return scriptRefusedStatus;
  } catch (const FileWriteError& error) {
    std::cerr << error.what() << '\n';
    return outputFailedStatus;
  }
  backend->watch(*film);
  const int status = film->end(runSystem(*backend, programEntry), screen);
  return writeOut(status, options.out);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  removeUnfinishedFilesOnSignals();
  Options options;
  const ProgramSyntax syntax = syntaxOf(options);
  if (const std::optional<int> status = readCommandLine(syntax, argc, argv)) return *status;
#ifdef MANDELBROT_LINKS
  if (options.link && options.out)
    return refuseCommandLine(syntax, "--out does not go with --link");
#if MANDELBROT_FILMS
  if (options.link && options.film)
    return refuseCommandLine(syntax, "--film does not go with --link");
#endif
  if (options.site && !options.link)
    return refuseCommandLine(syntax, "--site goes with --link only");
  if (options.link) return printLink(options);
#endif
#if MANDELBROT_FILMS
  if (options.filmOnly && !options.film)
    return refuseCommandLine(syntax, std::string(*options.filmOnly) + " goes with --film only");
  if (options.film) {
    if (const std::optional<std::string> refusal = refusedFilmName(options.film->path)) {
      std::cerr << "mandelbrot-replay: " << *refusal << '\n';
      return scriptRefusedStatus;  // as every refused command line
    }
    options.film->format = options.filmFormat;
    options.film->quiet = options.quiet;
    return replayAsFilm(options);
  }
#endif
  return replay(options);
}
