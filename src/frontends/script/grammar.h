// The words of the replay scripts, one table for reading them and for writing them: each
// step's name with the form of its arguments, and the names of the buttons and of the keys.
// The reader and the writer of step lines (script.h) go through this table alone, so a line
// written reads back as the step it was written for.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "script/steps.h"

// What is wrong with a line; the reader puts the line number in front.
struct LineError {
  std::string what;
};

using Words = std::span<const std::string_view>;

// One kind of step line: its name, then between `fewest` and `most` arguments.
struct StepForm {
  std::string_view name;
  std::string_view arguments;  // as the usage shows them: "X Y", "[B]"
  std::size_t fewest, most;
  // The step of a line of this form, given its arguments. Throws LineError.
  Step (*read)(Words arguments);
  // The arguments of the line that gives this step back, or nothing when a line of this form
  // does not give it.
  std::optional<std::string> (*write)(const Step& s);
};

// Every step line but `type TEXT`, whose argument is the raw rest of its line and which gives
// a key step for each character of the text.
std::span<const StepForm> stepForms();

namespace scriptWord {
inline constexpr std::string_view type = "type";
// `timing exact`, before every step.
inline constexpr std::string_view timing = "timing";
inline constexpr std::string_view exact = "exact";
}  // namespace scriptWord

// The name a `key` step gives this key text, or "" for a text that no step gives.
std::string keyName(const std::string& text);

// Printable ASCII, which `type` takes as it is and whose characters but the blank are their
// own key names.
bool isPrintable(char c);
