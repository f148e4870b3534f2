// Replay scripts read and written: the steps (steps.h), one a line. A script is read line by
// line as its steps are asked for, so that a long one costs no more memory than a short one
// and its first step comes at once; a mistake is refused when its line is reached. Reading
// and writing step lines go by the one table of grammar.h.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "script/grammar.h"  // keyName
#include "script/steps.h"

// A script that is refused; what() is "line N: what is wrong", or "NAME: line N: ..." for a
// script read under a name, or "cannot read NAME: why" when its bytes could not be read.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The exit status of a program whose script is refused.
inline constexpr int scriptRefusedStatus = 2;

// The longest line a script may have, its line break aside.
inline constexpr std::size_t longestLine = 65536;

// The steps of a script, one at a time, as a player takes them.
class StepSource {
 public:
  virtual ~StepSource() = default;
  // How the steps meet the polls; known before the first step. Throws ScriptError.
  virtual Timing timing() = 0;
  // The next step, or nothing after the last. Throws ScriptError.
  virtual std::optional<Step> next() = 0;
};

// Where the bytes of a script come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills the start of buffer; returns how many bytes it filled, 0 at the end. Throws
  // ScriptError when the bytes cannot be read.
  virtual std::size_t read(std::span<char> buffer) = 0;
};

// The steps of a script as its lines are read, a `type` line giving its keys one by one.
class ScriptReader : public StepSource {
 public:
  // A name, where given, goes before "line N" in a refusal.
  explicit ScriptReader(std::unique_ptr<ByteSource> bytes, std::string name = {});

  Timing timing() override;
  std::optional<Step> next() override;

 private:
  std::optional<Step> readStep();
  std::optional<Step> stepOfLine(std::string_view line);
  bool readLine();
  bool fillBuffer();
  void setTiming(Words arguments);
  ScriptError refusal(const std::string& what) const;
  ScriptError tooLong() const;

  std::unique_ptr<ByteSource> bytes_;
  const std::string name_;
  std::string buffer_;
  std::size_t bufferStart_ = 0, bufferEnd_ = 0;
  std::string line_;
  int lineNumber_ = 0;
  Timing timing_ = Timing::polls;
  bool timingGiven_ = false;
  bool stepGiven_ = false;
  bool started_ = false;
  // The step read ahead by timing(), which the next call of next() gives.
  std::optional<Step> firstStep_;
  bool firstStepAhead_ = false;
  // The keys of a `type` line not given yet.
  std::string typed_;
  std::size_t typedNext_ = 0;
};

// The steps of a script held whole.
std::unique_ptr<StepSource> stepsOf(Script script);

// All steps of the script, a `type` line already split into its keys. Throws ScriptError.
Script parseScript(std::istream& in);
Script parseScript(std::string_view text);

// The line, with its line break, that reads back as this step; "" for the steps that no line
// gives: a key that has no name, a snap whose file name has a blank in it or ends in a carriage
// return.
std::string stepLine(const Step& s);
// The line that sets this timing before the steps, or "" for the timing by polls.
std::string timingLine(Timing timing);
