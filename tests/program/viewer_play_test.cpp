// The viewer's --play refuses what is no script, a script whose first lines are wrong, and a
// link it cannot play, before it looks for a display: these runs have none, so a run that gets as
// far as the window ends with status 1 and the display's complaint instead.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "link/session_link.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string err;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ViewerPlay : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("viewer_play_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }

  // The viewer playing file, with standard input from input, and no display.
  Outcome play(const std::string& file, const std::string& input = "/dev/null") const {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(VIEWER) +
                                " --play " + file + " <" + input + " >/dev/null 2>" +
                                (dir_ / "err").string();
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir_ / "err")};
  }

  fs::path dir_;
};

TEST_F(ViewerPlay, RefusesWhatIsNoScriptBeforeAnyWindow) {
  const std::string missing = (dir_ / "missing.replay").string();
  const std::string header = write("header.replay", "# recorded\ntiming exakt\nidle 3\n");
  const struct {
    std::string file, message;
  } cases[] = {
      {missing, "cannot read " + missing + ": No such file or directory"},
      {dir_.string(), "cannot read " + dir_.string() + ": Is a directory"},
      {"/dev/zero", "cannot read /dev/zero: not a file or a pipe"},
      {header, header + ": line 2: unknown timing \"exakt\" (exact)"},
  };
  for (const auto& c : cases) {
    const Outcome r = play(c.file);
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_EQ(r.err, "mandelbrot: " + c.message + "\n");
  }
}

// A link is refused as a file is, before any window; its whole text is checked first, so a
// bad line far down is refused at once too.
TEST_F(ViewerPlay, RefusesALinkItCannotPlayBeforeAnyWindow) {
  const std::string site = "http://127.0.0.1:8640/";
  const std::string good = sessionLink(site, "timing exact\nidle 3\nat 0.5\nkey Esc\n");
  const struct {
    std::string link, message;
  } cases[] = {
      {good.substr(0, good.size() - 4), "it is damaged: its data does not decode"},
      {good + "!", "it is damaged: its data is not base64url"},
      {sessionLink(site, "timing exakt\nidle 3\n"),
       "its recording is not a script: line 1: unknown timing \"exakt\" (exact)"},
      {sessionLink(site, "timing exact\nidle 3\nat 0.5\nzoom\n"),
       "its recording is not a script: line 4: unknown step \"zoom\""},
  };
  for (const auto& c : cases) {
    const Outcome r = play("'" + c.link + "'");
    EXPECT_EQ(r.status, 2) << c.link;
    EXPECT_EQ(r.err, "mandelbrot: cannot play the link: " + c.message + "\n");
  }
}

// A good script, named, on standard input or in a link, gets as far as the window; a bad line
// further down a file is no reason to refuse it before the playback comes to it.
TEST_F(ViewerPlay, AGoodStartGoesOnToTheWindow) {
  const std::string good = write("good.replay", "timing exact\nidle 3\nat 0.5\nzoom\n");
  const std::string link = "'" + sessionLink("http://127.0.0.1:8640/", "idle 3\nkey Esc\n") + "'";
  for (const auto& [file, input] :
       {std::pair{good, std::string("/dev/null")}, {"-", good}, {link, std::string("/dev/null")}}) {
    const Outcome r = play(file, input);
    EXPECT_EQ(r.status, 1) << file;
    EXPECT_TRUE(r.err.starts_with("mandelbrot: found no display")) << r.err;
  }
}

}  // namespace
