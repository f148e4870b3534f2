// The command line as every program of the project reads it: GNU-style long options
// (`--name VALUE` or `--name=VALUE`), `--help` and `--version` on standard output with status 0,
// and a one-line hint on standard error with status 2 for anything it does not take.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One option of a program. Adding an option is one entry in its program's table.
struct Option {
  std::string_view name;       // "--out"
  std::string_view valueName;  // "FILE", or empty for an option that takes no value
  std::string_view help;       // its line in --help
  // Takes the option's value (empty where it takes none); false refuses the value.
  std::function<bool(std::string_view value)> apply;
};

struct ProgramSyntax {
  std::string_view name;              // "mandelbrot-replay"
  std::string_view operandName = {};  // the one operand the program needs, or empty: none
  std::string_view summary = {};      // what the program does, after the usage line of --help
  std::vector<Option> options = {};   // --help and --version come with every program
  std::string_view moreHelp = {};     // what --help shows after the options
  std::function<void(std::string_view operand)> takeOperand = {};
};

// The version of the project, the same for every program and for the package.
std::string_view programVersion();

// Reads the arguments and applies the options. The result is the status to exit with at once
// (after --help, --version or a command line it refuses), or nothing when the program runs.
std::optional<int> readCommandLine(const ProgramSyntax& syntax, int argc, char** argv);

// Refuses a command line whose options do not go together, as readCommandLine refuses what it
// does not take: the one-line hint on standard error; gives the status to exit with.
int refuseCommandLine(const ProgramSyntax& syntax, const std::string& what);
