/*
 * Writes a film of a replay while it runs: each watched poll passes its screen, pointer and mouse
 * to the session film, then may refresh the progress line. The script's steps go through a
 * timeline that the film is given too, so the replay must run on what steps() hands over. A write
 * failure during a poll is only remembered; end() prints it and changes the exit status.
 */
#include "replay_film.h"

#include <unistd.h>

#include <cstdio>
#include <variant>

#include "film/formats/film_formats.h"
#include "script/quoted_input.h"
#include "script/script_file.h"
#include "whole_file/whole_file.h"

namespace {

constexpr auto terminalEvery = std::chrono::milliseconds(200);
constexpr auto lineEvery = std::chrono::seconds(5);

// The last `at` of a script read from a file, which tells a recording's length ahead.
std::optional<std::int64_t> lastMoment(const std::string& script) {
  // Standard input can be read only once, so looking ahead would use up the steps the replay
  // itself needs.
  if (script == "-") return std::nullopt;
  try {
    std::unique_ptr<StepSource> steps = openScriptFile(script);
    std::optional<std::int64_t> last;
    while (const std::optional<Step> s = steps->next())
      if (const auto* at = std::get_if<step::At>(&*s)) last = at->milliseconds;
    return last;
  } catch (const ScriptError&) {
    return std::nullopt;  // the replay tells what is wrong when it comes to it
  }
}

// Seconds are cut, not rounded, and hours stay minutes: 3700.9 s gives "61:40".
std::string minutes(std::chrono::steady_clock::duration time) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time).count();
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace

// film_ is declared after timeline_ and writer_, so both exist when it is given them. steps()
// moves only the ownership of the timeline, so the pointer film_ was given holds while the new
// owner keeps it.
ReplayFilm::ReplayFilm(const FilmRequest& request, std::unique_ptr<StepSource> steps,
                       const std::string& script)
    : request_(request),
      timeline_(std::make_unique<PollTimeline>(std::move(steps))),
      writer_(openFilm(request.path, request.format)),
      film_(*writer_, request.format.fps, timeline_.get()),
      terminal_(isatty(STDERR_FILENO) != 0) {
  if (request.quiet || !timeline_->hasMoments()) return;
  // Rounds up to whole frames and adds one, so a last moment of 0 still counts 1 frame.
  if (const std::optional<std::int64_t> last = lastMoment(script))
    totalFrames_ = (*last * request.format.fps + ticksPerFrame - 1) / ticksPerFrame + 1;
}

bool ReplayFilm::watched(const PollContext& context, const MouseReading& mouse,
                         std::optional<std::int64_t> at) {
  try {
    film_.polled(context.screen, context.pointerVisible, mouse, at);
  } catch (const FileWriteError& error) {
    failure_ = error.what();
    return false;
  }
  report(false);
  return true;
}

int ReplayFilm::end(int status, const Screen& last) {
  if (status == scriptRefusedStatus) return status;
  if (!failure_) {
    try {
      film_.end(last);
      report(true);
    } catch (const FileWriteError& error) {
      failure_ = error.what();
    }
  }
  // Tested afresh, not in an else, because ending the film can itself set failure_.
  if (!failure_) return status;
  if (terminal_ && !request_.quiet) std::fputc('\n', stderr);
  std::fprintf(stderr, "%s\n", failure_->c_str());
  return outputFailedStatus;
}

// On a terminal the line is rewritten in place a few times a second; elsewhere a line comes
// every few seconds.
void ReplayFilm::report(bool last) {
  if (request_.quiet) return;
  const auto now = std::chrono::steady_clock::now();
  if (!last && now - reported_ < (terminal_ ? terminalEvery : lineEvery)) return;
  reported_ = now;
  const std::int64_t done = film_.framesDone();
  const auto elapsed = now - started_;
  std::string line = request_.path + ": frame " + std::to_string(done);
  // A recording may go on past its last moment, its polls after it a frame each at most.
  if (totalFrames_ && done <= *totalFrames_) {
    line += " of " + std::to_string(*totalFrames_);
    line += ", " + minutes(elapsed) + " elapsed";
    // Durations are whole ticks, so the product comes before the division: 10 s for 200 of 500
    // frames gives 10 * 300 / 200 = 15 s left. With no frame done there is nothing to divide by.
    if (done > 0 && done < *totalFrames_)
      line += ", " + minutes(elapsed * (*totalFrames_ - done) / done) + " left";
  } else {
    line += ", " + minutes(elapsed) + " elapsed";
  }
  if (last) line += ", done";
  std::fprintf(stderr, terminal_ ? "\r%s\x1b[K%s" : "%s%s\n", line.c_str(),
               terminal_ && last ? "\n" : "");
}

std::optional<std::string> refusedFilmName(const std::string& path) {
  if (isFilmName(path)) return std::nullopt;
  return "cannot make a film of " + quotedInput(path, "'") + ": the known formats are " +
         knownFilmExtensions();
}
