// Replay scripts read and written: the steps (steps.h), one a line. A script is read completely
// before anything runs, so a mistake is reported before the program has started. Reading and
// writing step lines go by the one table of grammar.h.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "script/grammar.h"  // keyName
#include "script/steps.h"

// A script that is refused; what() is "line N: what is wrong".
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// All steps of the script, a `type` line already split into its keys. Throws ScriptError.
Script parseScript(std::istream& in);
Script parseScript(std::string_view text);

// The line, with its line break, that reads back as this step; "" for the steps that no line
// gives: a key that has no name, a snap whose file name has a blank in it or ends in a carriage
// return.
std::string stepLine(const Step& s);
// The line that sets this timing before the steps, or "" for the timing by polls.
std::string timingLine(Timing timing);
