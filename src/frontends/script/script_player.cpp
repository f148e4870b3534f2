/*
 * Plays steps against the program's polls. A poll is opened by startPoll, fed by takeStep until
 * pollComplete_ is set, and closed by poll(), which hands out the record. Steps wait in the queue
 * ahead_, filled from the source by ahead(), so that questions about the next poll can look
 * forward without taking anything. Polls that bring nothing new are only counted in
 * quietPollsOwed_, and while some are owed no step is taken.
 */
#include "script/script_player.h"

#include <type_traits>
#include <utility>

#include "backend/clock_value.h"

// source_ is declared before timing_ and so is set first, which the call to timing() relies on.
ScriptPlayer::ScriptPlayer(std::unique_ptr<StepSource> steps)
    : source_(std::move(steps)), timing_(source_->timing()) {
  if (timing_ == Timing::exact) startExactClock();
}

ScriptPlayer::ScriptPlayer(Script script) : ScriptPlayer(stepsOf(std::move(script))) {}

// In exact timing the clock steps before the first poll's steps give the clock the program
// starts with, which a recording writes when the program read the clock before any poll.
void ScriptPlayer::startExactClock() {
  // Drops steps from the queue up to the first that is neither `clock` nor `at`; that one stays
  // for the first poll.
  for (const Step* s = ahead(0); s != nullptr; ahead_.pop_front(), s = ahead(0)) {
    if (const auto* set = std::get_if<step::SetClock>(s))
      clock_ = set->milliseconds;
    else if (!std::holds_alternative<step::At>(*s))
      return;
  }
}

// Reads until step i is queued or the source is done. Resetting source_ marks both the end and a
// refusal, so nothing is read after either, and the steps queued before a refusal are still
// played.
const Step* ScriptPlayer::ahead(std::size_t i) const {
  while (ahead_.size() <= i && source_ != nullptr) {
    try {
      if (std::optional<Step> s = source_->next())
        ahead_.push_back(std::move(*s));
      else
        source_.reset();
    } catch (const ScriptError& error) {
      refusal_ = error.what();
      source_.reset();
    }
  }
  return i < ahead_.size() ? &ahead_[i] : nullptr;
}

bool ScriptPlayer::pollStepAhead() const {
  for (std::size_t i = 0; const Step* s = ahead(i); ++i)
    if (isInput(*s) || std::holds_alternative<step::Idle>(*s)) return true;
  // A refusal counts as something ahead, so stepsRanOut() says no and the next poll gets to report
  // it.
  return refusal_.has_value();
}

// An idle; and in the timing by polls an input step too.
bool ScriptPlayer::takesPoll(const Step& s) const {
  return std::holds_alternative<step::Idle>(s) || (timing_ == Timing::polls && isInput(s));
}

void ScriptPlayer::startPoll() {
  played_.record.keys.clear();
  played_.record.breakPressed = played_.record.closed = false;
  played_.outputs.clear();
  played_.stepsRanOut = false;
  played_.refusal.reset();
  pollOpen_ = true;
  inputThisPoll_ = false;
  pollComplete_ = false;
  if (timing_ == Timing::polls) moveClock(1);
  // An owed poll is complete as it opens. After `tick 3 10` the first poll leaves two owed, and
  // each of those moves the clock by 10.
  if (quietPollsOwed_ > 0) {
    --quietPollsOwed_;
    moveClock(tickMilliseconds_);
    pollComplete_ = true;
  }
}

std::optional<OutputStep> ScriptPlayer::nextOutput() {
  // The poll stays open across calls, and only poll() closes it, so poll() goes on from where
  // nextOutput stopped without starting another one.
  if (!pollOpen_) startPoll();
  while (!pollComplete_)
    if (std::optional<OutputStep> output = takeStep()) return output;
  return std::nullopt;
}

const PlayedPoll& ScriptPlayer::poll() {
  if (!pollOpen_) startPoll();
  while (!pollComplete_)
    if (std::optional<OutputStep> output = takeStep())
      played_.outputs.push_back(std::move(*output));
  pollOpen_ = false;
  // Keys and breaks last for one poll, but the mouse keeps its place and held buttons, so its
  // state is copied in from mouse_ each time.
  played_.record.mouse = mouse_;
  return played_;
}

// The `at` before the step that takes the next poll.
std::optional<std::int64_t> ScriptPlayer::nextPollAt() const {
  // An owed poll takes no step, so an `at` in the queue belongs to a later one.
  if (quietPollsOwed_ > 0) return std::nullopt;
  for (std::size_t i = 0; const Step* s = ahead(i); ++i) {
    if (const auto* at = std::get_if<step::At>(s)) return at->milliseconds;
    if (takesPoll(*s)) break;
  }
  return std::nullopt;
}

// Takes the poll's next step, and gives it back if it is an output step.
std::optional<OutputStep> ScriptPlayer::takeStep() {
  // Input with no `idle` after it, possible in exact timing, is delivered first; the poll after it
  // finds the queue empty again and reports the end or the refusal.
  if (ahead(0) == nullptr) {
    // Input taken at this poll is the program's before a refusal, as before the end.
    if (refusal_ && !inputThisPoll_)
      played_.refusal = refusal_;
    else
      played_.stepsRanOut = !inputThisPoll_;
    pollComplete_ = true;
    return std::nullopt;
  }
  Step next = std::move(ahead_.front());
  ahead_.pop_front();
  return std::visit(
      [this](auto&& s) -> std::optional<OutputStep> {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, step::Snap> || std::is_same_v<S, step::State>) {
          return OutputStep{std::move(s)};
        } else {
          pollComplete_ = take(s);
          return std::nullopt;
        }
      },
      std::move(next));
}

// The remainder wraps the clock at midnight: one millisecond past the last of the day is 0.
void ScriptPlayer::moveClock(std::int64_t milliseconds) {
  clock_ = (clock_ + milliseconds) % millisecondsPerDay;
}

bool ScriptPlayer::afterInput() {
  inputThisPoll_ = true;
  if (timing_ == Timing::exact) return false;
  // This poll is the first of pollsPerInputStep, so one less is owed. The tick is cleared because
  // an earlier `tick` may have left its step behind.
  quietPollsOwed_ = pollsPerInputStep - 1;
  tickMilliseconds_ = 0;
  return true;
}

bool ScriptPlayer::take(const step::Move& s) {
  mouse_.x = s.x;
  mouse_.y = s.y;
  return afterInput();
}

bool ScriptPlayer::take(const step::Press& s) {
  mouse_.buttons |= s.buttons;
  return afterInput();
}

bool ScriptPlayer::take(const step::Release& s) {
  // Clears only the buttons named: with bits 1 and 2 held, releasing 1 leaves 2.
  mouse_.buttons &= ~s.buttons;
  return afterInput();
}

bool ScriptPlayer::take(const step::Key& s) {
  played_.record.keys.push_back(s.text);
  return afterInput();
}

bool ScriptPlayer::take(const step::Break&) {
  played_.record.breakPressed = true;
  return afterInput();
}

bool ScriptPlayer::take(const step::Close&) {
  played_.record.closed = true;
  return afterInput();
}

bool ScriptPlayer::take(const step::Idle& s) {
  // The poll that takes the step counts as the first, so `idle 1` owes nothing.
  quietPollsOwed_ = s.polls - 1;
  tickMilliseconds_ = s.tickMilliseconds;
  return true;
}

bool ScriptPlayer::take(const step::Wait& s) {
  moveClock(s.milliseconds);
  return false;
}

bool ScriptPlayer::take(const step::SetClock& s) {
  // In the timing by polls the poll's own millisecond was added when it opened, so the program
  // reads exactly this value unless a later step of the poll moves it.
  clock_ = s.milliseconds;
  return false;
}

// Only nextPollAt uses the time, while the step is still queued; playing it changes nothing.
bool ScriptPlayer::take(const step::At&) {
  return false;
}
