/*
 * Turns script text into steps and steps back into text. ScriptReader pulls bytes from a
 * ByteSource into a buffer, cuts lines out of it and hands each line to the table of step forms,
 * which gives one step. A `type` line is held back as text and given out a key at a time before
 * another line is read. Mistakes are thrown as LineError without a position, and readStep turns
 * them into a ScriptError with the line number. Both parseScript functions run the same reader to
 * its end, and stepLine goes through the same table the other way.
 */
#include "script/script.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "script/grammar.h"
#include "script/quoted_input.h"

namespace {

// How much of a script is read at a time.
constexpr std::size_t readSize = 65536;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The words are views into line, so they hold only as long as its text does; ScriptReader uses
// them up before it reads the next line into line_.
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
  return "\"" + text + "\"";
}

// Called only once the count is known to be out of range, so a count that is not below fewest must
// be above the most allowed.
std::string argumentCountError(std::size_t given, std::size_t fewest, std::string_view usage) {
  return std::string(given < fewest ? "too few" : "too many") + " arguments, expected " +
         std::string(usage);
}

// The first form with this name decides, and the arguments are counted before form.read sees them,
// so a form's reader can rely on having between fewest and most of them.
Step parseStep(std::string_view name, Words arguments) {
  for (const StepForm& form : stepForms()) {
    if (name != form.name) continue;
    if (arguments.size() < form.fewest || arguments.size() > form.most)
      throw LineError{
          argumentCountError(arguments.size(), form.fewest, usage(form.name, form.arguments))};
    return form.read(arguments);
  }
  throw LineError{"unknown step " + quotedInput(name)};
}

// `type TEXT`: the text is everything after "type" and one blank, blanks included.
std::string typedText(std::string_view line) {
  // Only blanks can stand before the word, as the caller has matched it as the first one, so the
  // first find is the right one. For "type ab" the text starts at 0 + 4 + 1 = 5; "type" alone and
  // "type " both leave start at or past the end and are refused, while a second blank is already
  // text.
  const std::size_t start = line.find(scriptWord::type) + scriptWord::type.size() + 1;
  if (start >= line.size()) throw LineError{"type needs text"};
  const std::string_view text = line.substr(start);
  for (const char c : text)
    if (!isPrintable(c)) throw LineError{"type takes printable ASCII only"};
  return std::string(text);
}

// Bytes already in memory.
class TextBytes : public ByteSource {
 public:
  explicit TextBytes(std::string_view text) : text_(text) {}
  std::size_t read(std::span<char> buffer) override {
    // copy takes no more than the buffer holds and returns 0 once the text is used up, which is
    // how a ByteSource tells its end.
    const std::size_t n = text_.copy(buffer.data(), buffer.size());
    text_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view text_;
};

class StreamBytes : public ByteSource {
 public:
  explicit StreamBytes(std::istream& in) : in_(in) {}
  std::size_t read(std::span<char> buffer) override {
    // A read that meets the end early sets the stream's fail state but still counts what it got.
    // The next read then gets nothing and gcount gives 0, the end.
    in_.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    return static_cast<std::size_t>(in_.gcount());
  }

 private:
  std::istream& in_;
};

class ScriptSteps : public StepSource {
 public:
  explicit ScriptSteps(Script script) : script_(std::move(script)) {}
  Timing timing() override { return script_.timing; }
  std::optional<Step> next() override {
    // Steps are moved out of the script, so each can be given only once; next_ stays at the size
    // after the last, and further calls keep giving nothing.
    if (next_ == script_.steps.size()) return std::nullopt;
    return std::move(script_.steps[next_++]);
  }

 private:
  Script script_;
  std::size_t next_ = 0;
};

Script readWhole(StepSource& steps) {
  Script script{steps.timing(), {}};
  while (std::optional<Step> s = steps.next()) script.steps.push_back(std::move(*s));
  return script;
}

}  // namespace

ScriptReader::ScriptReader(std::unique_ptr<ByteSource> bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)), buffer_(readSize, '\0') {}

// The timing line comes before every step, so the timing is known once the first step is.
Timing ScriptReader::timing() {
  // Reading ahead happens once at most. The flag firstStepAhead_ is kept apart from firstStep_
  // because a script without steps reads ahead to an empty value, which next() must still hand on
  // as the end.
  if (!started_) {
    firstStep_ = readStep();
    firstStepAhead_ = true;
    started_ = true;
  }
  return timing_;
}

std::optional<Step> ScriptReader::next() {
  // Set here too, so that a timing() asked for after next() does not read a step ahead out of
  // turn.
  started_ = true;
  if (firstStepAhead_) {
    firstStepAhead_ = false;
    return std::exchange(firstStep_, std::nullopt);
  }
  return readStep();
}

std::optional<Step> ScriptReader::readStep() {
  for (;;) {
    // The keys of a `type` line go first; only when they are used up is another line read. The
    // loop goes round again for lines that give no step themselves.
    if (typedNext_ < typed_.size()) return step::Key{std::string(1, typed_[typedNext_++])};
    if (!readLine()) return std::nullopt;
    try {
      if (std::optional<Step> s = stepOfLine(line_)) return s;
    } catch (const LineError& error) {
      throw refusal(error.what);
    }
  }
}

// The step a line gives, or nothing for a comment, a blank line, the timing or a `type` line,
// whose keys come next.
std::optional<Step> ScriptReader::stepOfLine(std::string_view line) {
  const std::vector<std::string_view> words = splitWords(line);
  // A word is never empty, so front() is valid. A '#' makes a comment only at the start of the
  // first word; further on it belongs to an argument.
  if (words.empty() || words[0].front() == '#') return std::nullopt;
  if (words[0] == scriptWord::timing) {
    setTiming(Words(words).subspan(1));
    return std::nullopt;
  }
  // From here on a timing line is refused, also after a `type` line, whose keys have not been
  // given yet.
  stepGiven_ = true;
  if (words[0] == scriptWord::type) {
    typed_ = typedText(line);
    typedNext_ = 0;
    return std::nullopt;
  }
  return parseStep(words[0], Words(words).subspan(1));
}

// `timing exact`, before every step.
void ScriptReader::setTiming(Words arguments) {
  if (timingGiven_) throw LineError{"timing given twice"};
  if (stepGiven_) throw LineError{"timing must come before every step"};
  if (arguments.size() != 1)
    throw LineError{
        argumentCountError(arguments.size(), 1, usage(scriptWord::timing, scriptWord::exact))};
  if (arguments[0] != scriptWord::exact)
    throw LineError{"unknown timing " + quotedInput(arguments[0]) + " (exact)"};
  timing_ = Timing::exact;
  timingGiven_ = true;
}

// The next line into line_, without its line break and a carriage return before that; false
// at the end. A line longer than longestLine is refused before more of it is read.
bool ScriptReader::readLine() {
  line_.clear();
  // Nothing left before the first byte of a line means the end, so a final line break does not
  // give one more empty line.
  if (bufferStart_ == bufferEnd_ && !fillBuffer()) return false;
  // Counted before the length checks, so that a refusal for length names this line and not the one
  // before.
  ++lineNumber_;
  for (;;) {
    const char* const start = buffer_.data() + bufferStart_;
    const std::size_t available = bufferEnd_ - bufferStart_;
    const auto* const lineBreak = static_cast<const char*>(std::memchr(start, '\n', available));
    const std::size_t piece = lineBreak != nullptr ? lineBreak - start : available;
    // One byte more for the carriage return of a CR LF line break.
    if (line_.size() + piece > longestLine + 1) throw tooLong();
    // A line may run over several fills of the buffer, so its pieces are gathered in line_ until a
    // line break turns up.
    line_.append(start, piece);
    bufferStart_ += piece;
    if (lineBreak != nullptr) {
      ++bufferStart_;
      break;
    }
    // The bytes end without a line break: what has been gathered is still a line.
    if (!fillBuffer()) break;
  }
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  // The check in the loop lets longestLine + 1 bytes through. With a carriage return as the last
  // byte that is a full line of 65536; without one it is 65537 bytes and refused here.
  if (line_.size() > longestLine) throw tooLong();
  return true;
}

ScriptError ScriptReader::tooLong() const {
  return refusal("longer than " + std::to_string(longestLine) + " bytes");
}

// Overwrites the buffer from its start, so it may be called only when bufferStart_ has reached
// bufferEnd_, as it has at both calls in readLine.
bool ScriptReader::fillBuffer() {
  bufferStart_ = 0;
  bufferEnd_ = bytes_->read(buffer_);
  return bufferEnd_ > 0;
}

// The line number is that of the line read last, so a refusal has to be made before another line
// is read.
ScriptError ScriptReader::refusal(const std::string& what) const {
  const std::string where = "line " + std::to_string(lineNumber_) + ": " + what;
  return ScriptError(name_.empty() ? where : name_ + ": " + where);
}

std::unique_ptr<StepSource> stepsOf(Script script) {
  return std::make_unique<ScriptSteps>(std::move(script));
}

Script parseScript(std::istream& in) {
  ScriptReader reader(std::make_unique<StreamBytes>(in));
  return readWhole(reader);
}

Script parseScript(std::string_view text) {
  ScriptReader reader(std::make_unique<TextBytes>(text));
  return readWhole(reader);
}

// The first form whose write gives a value writes the line. An empty value is an answer too: the
// step has no arguments and its line is the name alone.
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
  // A reader starts out with the timing by polls, so that timing needs no line.
  if (timing == Timing::polls) return {};
  return std::string(scriptWord::timing) + " " + std::string(scriptWord::exact) + "\n";
}
