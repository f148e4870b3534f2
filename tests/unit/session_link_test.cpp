// Links that play a session: recordings of every kind through a link and back, the same steps
// as their files give, the links that are refused and why, and the page's links held to these.
#include "link/session_link.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "script/script.h"

namespace {

namespace fs = std::filesystem;

// The address ends in a slash and has no fragment of its own. The tests rely on this: with
// "#play=" of 6 characters after it, a link's data starts at site.size() + 6.
const std::string site = "http://127.0.0.1:8640/";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string, without an error.
  return {std::istreambuf_iterator<char>(in), {}};
}

// A comment may hold any byte but the line break; a `type` line, every printable character.
std::string everyByte() {
  std::string text = "# ";
  // The zero byte and the lone CR are among these 255 values, so a link that treated its text as a
  // C string or tidied line ends would fail.
  for (int byte = 0; byte < 256; ++byte)
    if (byte != '\n') text += static_cast<char>(byte);
  text += "\ntype ";
  for (char c = ' '; c <= '~'; ++c) text += c;
  return text + "\nidle 3\n";
}

struct Recording {
  std::string name, text;
};

std::vector<Recording> recordings() {
  return {
      {"empty", ""},
      {"tiny", "idle 1\n"},
      {"a recorded session", readFile(fs::path(SOURCE_ROOT) / "docs/dialog.replay")},
      {"every byte", everyByte()},
      {"no last line break, CR LF", "timing exact\r\nidle 3\r\nkey Esc"},
  };
}

// Reads the source to its end, so it gives the steps of a given source only once.
std::vector<Step> stepsOf(StepSource& source) {
  std::vector<Step> steps;
  while (std::optional<Step> s = source.next()) steps.push_back(*s);
  return steps;
}

TEST(SessionLink, ARecordingComesBackWhole) {
  for (const Recording& r : recordings()) {
    const std::string link = sessionLink(site, r.text);
    // An assertion that ends the test, because the next line cuts the link at a fixed offset.
    ASSERT_TRUE(link.starts_with(site + "#play=")) << r.name;
    const std::string data = link.substr(site.size() + 6);
    // These 64 characters are the base64url alphabet. The "=" of padding is not among them, so
    // links are written unpadded.
    EXPECT_EQ(
        data.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
        std::string::npos)
        << r.name << ": " << data;
    EXPECT_TRUE(isSessionLink(link)) << r.name;
    EXPECT_EQ(recordingOfLink(link), r.text) << r.name;
  }
}

// What a link plays is what a file of the same text plays, timing and all.
TEST(SessionLink, PlaysTheStepsOfItsText) {
  for (const Recording& r : recordings()) {
    const std::unique_ptr<StepSource> played = openSessionLink(sessionLink(site, r.text));
    const Script file = parseScript(r.text);
    EXPECT_EQ(played->timing(), file.timing) << r.name;
    EXPECT_EQ(stepsOf(*played), file.steps) << r.name;
  }
}

// Only the start of the fragment decides, not the address or the data. A bare "#play=" therefore
// counts as a link here, though playing it is refused as damaged.
TEST(SessionLink, TellsALinkByItsFragment) {
  EXPECT_TRUE(isSessionLink("#play="));
  EXPECT_TRUE(isSessionLink("https://example.org/viewer/?x=1#play=abc"));
  EXPECT_FALSE(isSessionLink("session.replay"));
  EXPECT_FALSE(isSessionLink("-"));
  EXPECT_FALSE(isSessionLink("http://127.0.0.1:8640/#film=abc"));
  // The fragment is what follows the first "#".
  EXPECT_FALSE(isSessionLink("http://x/#top#play=abc"));
}

// Opens the link and gives the words of its refusal. Only LinkError is caught, so an exception of
// another type fails the test. "(played)" matches no expected refusal, so a link wrongly accepted
// fails its case too.
std::string refusalOf(const std::string& link) {
  try {
    openSessionLink(link);
  } catch (const LinkError& error) {
    return error.what();
  }
  return "(played)";
}

// The character is sure to change, since an 'A' becomes 'B' and anything else 'A'. Both belong to
// base64url, so the link still passes the alphabet check and has to be caught when its data is
// decoded.
std::string withCharacter(std::string link, std::size_t at) {
  link[at] = link[at] == 'A' ? 'B' : 'A';
  return link;
}

TEST(SessionLink, RefusesWhatItCannotPlayAndSaysWhy) {
  const std::string good =
      sessionLink(site, readFile(fs::path(SOURCE_ROOT) / "docs/dialog.replay"));
  const std::size_t data = site.size() + 6;
  // Two stages of refusal are told apart: wrong characters or an impossible length are "not
  // base64url", while well-formed characters that do not unpack are "does not decode". Cutting 4
  // characters takes away whole groups and gives the second. Keeping 5 gives the first, as 5 is
  // one more than a group of 4 and one character's 6 bits make no byte.
  const std::string damaged = "cannot play the link: it is damaged: its data does not decode";
  const std::string notBase64 = "cannot play the link: it is damaged: its data is not base64url";
  const struct {
    std::string what, link, refusal;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 4), damaged},
      {"no data", site + "#play=", damaged},
      {"a character changed", withCharacter(good, data + (good.size() - data) / 2), damaged},
      {"bytes after the data", sessionLink(site, "idle 1\n") + "AAAA", damaged},
      {"another fragment", site + "#film=" + good.substr(data),
       "cannot play the link: it is not a link of this program (no #play= in it)"},
      {"no fragment", site,
       "cannot play the link: it is not a link of this program (no #play= in it)"},
      {"a character beside base64url", good.substr(0, data + 5) + "+" + good.substr(data + 6),
       notBase64},
      {"padded", good + "==", notBase64},
      {"a character too many", sessionLink(site, "idle 1\n").substr(0, data + 5), notBase64},
      {"not a script", sessionLink(site, "idle 3\nzoom 2\n"),
       "cannot play the link: its recording is not a script: line 2: unknown step \"zoom\""},
      {"larger than the cap", sessionLink(site, std::string(largestLinkedRecording + 1, '#')),
       "cannot play the link: its recording is larger than 64 MiB"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusalOf(c.link), c.refusal) << c.what;
}

// The cap itself is allowed: this text has exactly that many bytes, and one byte more is refused
// in the test above.
TEST(SessionLink, TakesARecordingAsLargeAsTheCap) {
  const std::string text(largestLinkedRecording, '#');
  EXPECT_EQ(recordingOfLink(sessionLink(site, text)), text);
}

// --- The page's links, by its own script under node.

struct Outcome {
  // The exit status, or -1 if the command did not exit normally, which matches neither the 0 nor
  // the 1 the tests expect.
  int status;
  std::string out, err;
};

class PageLink : public testing::Test {
 protected:
  // A skip here leaves out the test body but not TearDown, which then finds dir_ still empty.
  void SetUp() override {
    if (std::system("command -v node >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "node is not installed: the page's links are not checked";
    // The process number keeps test processes running at the same time out of each other's files.
    dir_ = fs::path(testing::TempDir()) / ("session_link_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The page's script, page_link.js, with input on its standard input.
  Outcome page(const std::string& arguments, const std::string& input) const {
    // The stream is a temporary, closed at the end of this statement, so the input is complete on
    // disk before node starts. Passing it by file lets it hold any byte, zero included, at any
    // length.
    std::ofstream(dir_ / "in", std::ios::binary) << input;
    const std::string command =
        "node " + std::string(SOURCE_ROOT) + "/tests/support/page_link.js " + arguments + " <" +
        (dir_ / "in").string() + " >" + (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir_ / "out"),
            readFile(dir_ / "err")};
  }

  fs::path dir_;
};

TEST_F(PageLink, ReadsTheLinksMadeHereAndMakesLinksReadHere) {
  for (const Recording& r : recordings()) {
    const Outcome got = page("read", sessionLink(site, r.text));
    EXPECT_EQ(got.status, 0) << r.name << ": " << got.err;
    EXPECT_EQ(got.out, r.text) << r.name;
    const Outcome made = page("make " + site, r.text);
    ASSERT_EQ(made.status, 0) << r.name << ": " << made.err;
    ASSERT_TRUE(made.out.ends_with("\n")) << r.name;
    // The script ends the link with one line break, which is not part of it.
    const std::string link = made.out.substr(0, made.out.size() - 1);
    EXPECT_TRUE(link.starts_with(site + "#play=")) << r.name;
    EXPECT_EQ(recordingOfLink(link), r.text) << r.name;
  }
}

// The page refuses what is refused here, for the same reason (the text's own check is the
// program's, the same in both).
TEST_F(PageLink, RefusesWhatIsRefusedHere) {
  const std::string good = sessionLink(site, "timing exact\nidle 120\nat 0.5\nmove 100 100\n");
  const std::size_t data = site.size() + 6;
  // One link for each kind of refusal: cut short, a character changed, another fragment, a
  // character outside the alphabet, an impossible length, and one byte over the cap.
  for (const std::string& link : {
           good.substr(0, good.size() - 4),
           withCharacter(good, data + 8),
           site + "#film=" + good.substr(data),
           good.substr(0, data + 5) + "." + good.substr(data + 6),
           good.substr(0, data + 5),
           sessionLink(site, std::string(largestLinkedRecording + 1, '#')),
       }) {
    const Outcome got = page("read", link);
    EXPECT_EQ(got.status, 1) << link.substr(0, 80);
    std::string refusal;
    // If nothing is thrown, the refusal stays empty and the comparison below fails, so both sides
    // have to refuse.
    try {
      recordingOfLink(link);
    } catch (const LinkError& error) {
      refusal = error.what();
    }
    // The page's script gives the reason without the opening words and with a line break after it,
    // so each side is completed before comparing.
    EXPECT_EQ("cannot play the link: " + got.err, refusal + "\n") << link.substr(0, 80);
  }
}

}  // namespace
