// Any bytes as the data of a link, and as the recording a link is made of. The data is either
// refused with one of the reasons a link is refused for, or inflates to a recording no larger
// than a link may hold; a recording made into a link comes back from it byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "link/session_link.h"

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

constexpr std::string_view reasons[] = {
    "cannot play the link: it is damaged: its data is not base64url",
    "cannot play the link: it is damaged: its data does not decode",
    "cannot play the link: its recording is larger than 64 MiB",
};

void checkRead(const std::string& link) {
  try {
    if (recordingOfLink(link).size() > largestLinkedRecording) fail("a recording past the cap");
  } catch (const LinkError& error) {
    for (const std::string_view reason : reasons)
      if (error.what() == reason) return;
    fail("refused for another reason: " + std::string(error.what()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  checkRead("http://127.0.0.1:8640/#play=" + bytes);
  if (recordingOfLink(sessionLink("http://127.0.0.1:8640/", bytes)) != bytes)
    fail("a recording did not come back from its link");
  return 0;
}
