// Links that play a session: the page's address with the recording's text in its fragment,
// SITE#play=DATA, DATA the text compressed in zlib's format and written in base64url without
// padding. The fragment never reaches a server; the page (page.js) reads and writes the same.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "script/script.h"

// What sets a link's data apart from the page's address.
inline constexpr std::string_view linkMark = "#play=";

// The largest recording a link may hold: a hostile link is refused as it inflates past this,
// before it takes more memory.
inline constexpr std::size_t largestLinkedRecording = std::size_t{64} << 20;

// A link that cannot be played; what() is "cannot play the link: why". A ScriptError, as a
// recording file that cannot be played is.
class LinkError : public ScriptError {
 public:
  explicit LinkError(const std::string& why) : ScriptError("cannot play the link: " + why) {}
};

// Whether the argument is meant as a link: its fragment, after the first "#", starts "play=".
bool isSessionLink(std::string_view argument);

// The link that plays the recording's text from the page at site.
std::string sessionLink(std::string_view site, std::string_view recording);

// The recording's text that the link holds. Throws LinkError: not a link of this program,
// damaged (not base64url, or data that does not inflate whole), or larger than
// largestLinkedRecording.
std::string recordingOfLink(std::string_view link);

// The steps of the link's recording, read as a recording file of the same text is, the whole
// text checked first: a text the script reader refuses is a LinkError with the reader's
// message ("its recording is not a script: line N: ...").
std::unique_ptr<StepSource> openSessionLink(std::string_view link);
