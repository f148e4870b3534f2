// The shared command-line reader: the options of a program's table in any order, its one
// operand, and the GNU conventions every program of the project follows.
#include "command_line.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "script/quoted_input.h"

namespace {

constexpr int helpShownStatus = 0;
constexpr int wrongCommandLineStatus = 2;

// The empty apply is never called: takeOption knows these two by their addresses and returns
// before it gets there. Calling an empty std::function would throw.
const Option helpOption{"--help", "", "show this help and exit", nullptr};
const Option versionOption{"--version", "", "show the version and exit", nullptr};

std::string spelling(const Option& option) {
  std::string text(option.name);
  if (!option.valueName.empty()) text.append("=").append(option.valueName);
  return text;
}

void printHelp(const ProgramSyntax& syntax) {
  std::string text = "Usage: " + std::string(syntax.name) + " [OPTION]...";
  if (!syntax.operandName.empty()) text.append(" ").append(syntax.operandName);
  text.append("\n").append(syntax.summary).append("\n\nOptions:\n");
  std::vector<const Option*> all;
  for (const Option& option : syntax.options) all.push_back(&option);
  all.push_back(&helpOption);
  all.push_back(&versionOption);
  // The help texts line up two spaces after the longest spelling: beside the 23 characters of
  // "--engine=fast|reference", the 10 of "--out=FILE" are followed by 23 - 10 + 2 = 15 spaces.
  std::size_t width = 0;
  for (const Option* option : all) width = std::max(width, spelling(*option).size());
  for (const Option* option : all) {
    const std::string left = spelling(*option);
    text +=
        "  " + left + std::string(width - left.size() + 2, ' ') + std::string(option->help) + "\n";
  }
  if (!syntax.moreHelp.empty()) text.append("\n").append(syntax.moreHelp);
  std::fputs(text.c_str(), stdout);
}

// An argument echoed in a refusal, quoted as every echo of input is.
std::string quoted(std::string_view argument) {
  return quotedInput(argument, "'");
}

// Names must match in full, so "--eng" finds nothing. The built-in pair is tried first, so a
// program's table cannot replace it. A pointer into the table is good only as long as syntax is.
const Option* findOption(const ProgramSyntax& syntax, std::string_view name) {
  for (const Option* option : {&helpOption, &versionOption})
    if (option->name == name) return option;
  for (const Option& option : syntax.options)
    if (option.name == name) return &option;
  return nullptr;
}

// One option and, where it takes one, its value (after "=" or in the next argument); the
// status to exit with when the program ends here.
std::optional<int> takeOption(const ProgramSyntax& syntax, int& i, int argc, char** argv) {
  const std::string_view arg = argv[i];
  const std::size_t equals = arg.find('=');
  // Only the first "=" splits: "--out=a=b" gives the value "a=b". Without one, equals is npos and
  // substr keeps the whole argument.
  const std::string_view name = arg.substr(0, equals);
  const Option* option = findOption(syntax, name);
  if (!option) return refuseCommandLine(syntax, "unrecognized option " + quoted(name));
  // Even a bare "=" counts as a value here, so "--quiet=" is refused.
  if (option->valueName.empty() && equals != std::string_view::npos)
    return refuseCommandLine(syntax, "option " + quoted(name) + " takes no value");
  if (option == &helpOption) {
    printHelp(syntax);
    return helpShownStatus;
  }
  if (option == &versionOption) {
    std::printf("%.*s %.*s\n", static_cast<int>(syntax.name.size()), syntax.name.data(),
                static_cast<int>(programVersion().size()), programVersion().data());
    return helpShownStatus;
  }
  std::string_view value;
  if (equals != std::string_view::npos) {
    value = arg.substr(equals + 1);
  } else if (!option->valueName.empty()) {
    // The next argument is taken whatever it looks like: "--out --help" names a file "--help".
    // Since i is the caller's own index, moving it on keeps the loop from reading the value again
    // as an argument.
    if (i + 1 == argc)
      return refuseCommandLine(syntax, "option " + quoted(name) + " needs a value (" +
                                           std::string(option->valueName) + ")");
    value = argv[++i];
  }
  if (!option->apply(value))
    return refuseCommandLine(syntax, "invalid value " + quoted(value) + " for " + quoted(name));
  return std::nullopt;
}

}  // namespace

int refuseCommandLine(const ProgramSyntax& syntax, const std::string& what) {
  // A string_view need not end in a null character, so its length is passed as the precision,
  // which printf takes as an int.
  std::fprintf(stderr, "%.*s: %s (try '%.*s --help')\n", static_cast<int>(syntax.name.size()),
               syntax.name.data(), what.c_str(), static_cast<int>(syntax.name.size()),
               syntax.name.data());
  return wrongCommandLineStatus;
}

std::string_view programVersion() {
  return MANDELBROT_VERSION;
}

std::optional<int> readCommandLine(const ProgramSyntax& syntax, int argc, char** argv) {
  bool haveOperand = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Only the first "--" is dropped; after it everything is an operand, a second "--" or a name
    // with a leading dash included. A lone "-" is an operand even before it.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
      // Testing operandName first also means takeOperand is never called for a program without an
      // operand, which may leave it empty.
      if (syntax.operandName.empty() || haveOperand)
        return refuseCommandLine(syntax, "unexpected argument " + quoted(arg));
      syntax.takeOperand(arg);
      haveOperand = true;
    } else if (const std::optional<int> status = takeOption(syntax, i, argc, argv)) {
      // The optional is tested, not the number in it, so the 0 of --help ends the reading too.
      // Options to its left have been applied by then; those to its right are never looked at.
      return status;
    }
  }
  // Checked only after the loop, so that --help and --version work without the operand.
  if (!syntax.operandName.empty() && !haveOperand)
    return refuseCommandLine(syntax, "missing " + std::string(syntax.operandName));
  return std::nullopt;
}
