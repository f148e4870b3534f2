#include "script/script.h"

#include <optional>
#include <sstream>
#include <string_view>
#include <variant>

#include "script/grammar.h"

namespace {

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (isBlank(line[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string usage(std::string_view name, std::string_view arguments) {
  std::string text(name);
  if (!arguments.empty()) text.append(1, ' ').append(arguments);
  return quoted(text);
}

std::string argumentCountError(std::size_t given, std::size_t fewest, std::string_view usage) {
  return std::string(given < fewest ? "too few" : "too many") + " arguments, expected " +
         std::string(usage);
}

Step parseStep(std::string_view name, Words arguments) {
  for (const StepForm& form : stepForms()) {
    if (name != form.name) continue;
    if (arguments.size() < form.fewest || arguments.size() > form.most)
      throw LineError{
          argumentCountError(arguments.size(), form.fewest, usage(form.name, form.arguments))};
    return form.read(arguments);
  }
  throw LineError{"unknown step " + quoted(name)};
}

// `type TEXT`: the text is everything after "type" and one blank, blanks included.
void appendTyped(std::string_view line, std::vector<Step>& steps) {
  const std::size_t start = line.find(scriptWord::type) + scriptWord::type.size() + 1;
  if (start >= line.size()) throw LineError{"type needs text"};
  for (const char c : line.substr(start)) {
    if (!isPrintable(c)) throw LineError{"type takes printable ASCII only"};
    steps.push_back(step::Key{std::string(1, c)});
  }
}

// `timing exact`, before every step.
void setTiming(Words arguments, Script& script, bool& timingGiven) {
  if (timingGiven) throw LineError{"timing given twice"};
  if (!script.steps.empty()) throw LineError{"timing must come before every step"};
  if (arguments.size() != 1)
    throw LineError{
        argumentCountError(arguments.size(), 1, usage(scriptWord::timing, scriptWord::exact))};
  if (arguments[0] != scriptWord::exact)
    throw LineError{"unknown timing " + quoted(arguments[0]) + " (exact)"};
  script.timing = Timing::exact;
  timingGiven = true;
}

void parseLine(std::string_view line, Script& script, bool& timingGiven) {
  const std::vector<std::string_view> words = splitWords(line);
  if (words.empty() || words[0].front() == '#') return;
  if (words[0] == scriptWord::type) return appendTyped(line, script.steps);
  if (words[0] == scriptWord::timing)
    return setTiming(Words(words).subspan(1), script, timingGiven);
  script.steps.push_back(parseStep(words[0], Words(words).subspan(1)));
}

}  // namespace

Script parseScript(std::istream& in) {
  Script script;
  bool timingGiven = false;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      parseLine(line, script, timingGiven);
    } catch (const LineError& error) {
      throw ScriptError("line " + std::to_string(number) + ": " + error.what);
    }
  }
  return script;
}

Script parseScript(std::string_view text) {
  std::istringstream in{std::string(text)};
  return parseScript(in);
}

std::string stepLine(const Step& s) {
  for (const StepForm& form : stepForms()) {
    const std::optional<std::string> arguments = form.write(s);
    if (!arguments) continue;
    std::string line(form.name);
    if (!arguments->empty()) line.append(1, ' ').append(*arguments);
    return line + "\n";
  }
  return {};
}

std::string timingLine(Timing timing) {
  if (timing == Timing::polls) return {};
  return std::string(scriptWord::timing) + " " + std::string(scriptWord::exact) + "\n";
}
