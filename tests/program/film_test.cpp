// The replay tool's films: a recorded session's GIF frame by frame against the replay's snaps
// at the recording's moments, the videos as ffprobe reads them, and the films that cannot be
// made, which leave no file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "live/pointer_sprite.h"
#include "replay/replay_backend.h"
#include "support/gif_frames.h"
#include "support/png_image.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"

namespace {

namespace fs = std::filesystem;

// A session as the window records it, by hand: the first picture drawn while the pointer
// moves, its colours flowing, stopped by a click; the pointer moved away, and Esc. Each snap
// is taken at the poll of the `at` after it, which the film shows from that moment.
constexpr const char* recording = R"(timing exact
idle 4000
snap drawing.png
at 0.5
move 320 240
idle 16000
snap flowing.png
at 1.5
press left
idle 6
at 1.6
release
idle 200
snap stopped.png
at 2
move 100 100
idle 10
snap moved.png
at 2.2
key Esc
idle 10
)";

// The moments of the snaps, in hundredths of a second, with the pointer where the recording
// has it and whether the program shows it there: not while it draws, nor while the colours
// flow.
struct Moment {
  const char* snap;
  int centiseconds;
  int x, y;
  bool pointerShown;
};
constexpr Moment moments[] = {
    {"drawing.png", 50, 320, 240, false},
    {"flowing.png", 150, 320, 240, false},
    {"stopped.png", 200, 100, 100, true},
    {"moved.png", 220, 100, 100, true},
};
// The film's last moment, 2.2 s, is its frame 66 at 30 frames a second.
constexpr int lastFrame = 66;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct ToolRun {
  int status;
  std::string err;
};

class Film : public InScratchFolder {
 protected:
  fs::path file(const std::string& name) const { return dir_ / name; }

  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
    return file(name);
  }

  // The tool in the scratch folder with these arguments.
  ToolRun run(const std::string& arguments) const {
    const std::string command = "cd " + dir_.string() + " && " + REPLAY_TOOL + " " + arguments +
                                " 2>" + file("stderr").string() + " >/dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(file("stderr"))};
  }

  // The names in the scratch folder other than those given.
  std::vector<std::string> filesBut(const std::vector<std::string>& known) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (std::find(known.begin(), known.end(), name) == known.end()) names.push_back(name);
    }
    return names;
  }
};

// A snap as the window would show it: its palette's colours, and the arrow over them where the
// program shows the pointer.
std::vector<std::uint32_t> asShown(const PngImage& snap, int x, int y, bool pointerShown) {
  std::vector<std::uint32_t> picture(snap.pixels.size());
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const png_color& c = snap.palette[snap.pixels[i]];
    picture[i] = std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
  }
  if (!pointerShown) return picture;
  for (int row = 0; row < pointerHeight && y + row < screenHeight; ++row) {
    for (int column = 0; column < pointerWidth && x + column < screenWidth; ++column) {
      const PointerDot dot = pointerDot(column, row);
      if (dot != PointerDot::none)
        picture[(y + row) * screenWidth + x + column] =
            dot == PointerDot::outline ? 0x000000 : 0xffffff;
    }
  }
  return picture;
}

// Where two pictures of the screen differ first, for the message.
std::string firstDifference(const std::vector<std::uint32_t>& a,
                            const std::vector<std::uint32_t>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i])
      return std::to_string(i % screenWidth) + "," + std::to_string(i / screenWidth);
  return a.size() == b.size() ? "none" : "the sizes";
}

// Every moment of the recording is on the GIF as the replay's snap of it shows it, with the
// pointer as the window draws it, and the last frame is the last screen (--out) with the
// pointer where the last poll had it; the delays add up to the film's length.
TEST_F(Film, ARecordedSessionsGifShowsEachMomentAsTheReplaySawIt) {
  write("session.replay", recording);
  const ToolRun r = run("--quiet --film film.gif --out last.png session.replay");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::optional<GifFrames> gif = GifFrames::read(file("film.gif"));
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->width(), screenWidth);
  EXPECT_EQ(gif->height(), screenHeight);
  EXPECT_TRUE(gif->drawsOverThePicture());
  // 67 frames of a thirtieth: 223.3 hundredths.
  EXPECT_EQ(gif->centiseconds(), 223);
  for (const Moment& m : moments) {
    const std::optional<PngImage> snap = readPng(file(m.snap));
    ASSERT_TRUE(snap) << m.snap;
    const std::vector<std::uint32_t> expected = asShown(*snap, m.x, m.y, m.pointerShown);
    const std::vector<std::uint32_t> shown = gif->shownAt(m.centiseconds);
    EXPECT_TRUE(shown == expected)
        << m.snap << " differs first at " << firstDifference(shown, expected);
  }
  // The flowing colours are a colour table of their own.
  const auto red = [&](const char* snap) { return readPng(file(snap))->palette[1].red; };
  EXPECT_NE(red("flowing.png"), red("drawing.png"));
  const std::optional<PngImage> last = readPng(file("last.png"));
  ASSERT_TRUE(last);
  EXPECT_TRUE(gif->last() == asShown(*last, 100, 100, true))
      << firstDifference(gif->last(), asShown(*last, 100, 100, true));
}

// The value ffprobe gives for one entry of the video stream.
std::string probe(const fs::path& video, const std::string& entry) {
  const fs::path out = video.string() + ".probe";
  const std::string command =
      "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
      "stream=" +
      entry + " -of default=noprint_wrappers=1:nokey=1 " + video.string() + " >" + out.string() +
      " 2>&1";
  if (std::system(command.c_str()) != 0) return "ffprobe failed: " + readFile(out);
  std::string value = readFile(out);
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// Enlarged, every screen pixel of the GIF is a square of the same colour: the frames at each
// moment are those of the film at its own size, pixel for pixel.
TEST_F(Film, AnEnlargedGifHasSquarePixels) {
  write("session.replay", recording);
  ASSERT_EQ(run("--quiet --film small.gif session.replay").status, 0);
  ASSERT_EQ(run("--quiet --scale 2 --film large.gif session.replay").status, 0);
  const std::optional<GifFrames> small = GifFrames::read(file("small.gif"));
  const std::optional<GifFrames> large = GifFrames::read(file("large.gif"));
  ASSERT_TRUE(small && large);
  ASSERT_EQ(large->width(), 2 * screenWidth);
  ASSERT_EQ(large->height(), 2 * screenHeight);
  EXPECT_EQ(large->delays(), small->delays());
  for (const Moment& m : moments) {
    const std::vector<std::uint32_t> expected = small->shownAt(m.centiseconds);
    const std::vector<std::uint32_t> shown = large->shownAt(m.centiseconds);
    std::size_t wrong = 0;
    for (int y = 0; y < 2 * screenHeight; ++y)
      for (int x = 0; x < 2 * screenWidth; ++x)
        wrong += shown[y * 2 * screenWidth + x] != expected[y / 2 * screenWidth + x / 2];
    EXPECT_EQ(wrong, 0u) << m.snap;
  }
}

struct Video {
  const char* name;  // of the test
  const char* film;
  const char* options;
  const char* codec;
  const char* size;
};

// Named by its name alone, in the test's name too.
void PrintTo(const Video& video, std::ostream* out) {
  *out << video.name;
}

class Videos : public Film, public testing::WithParamInterface<Video> {};

// The videos decode to the film's frames, every one of them, at the size asked for.
TEST_P(Videos, DecodeToTheSessionsFrames) {
  if (std::system("command -v ffprobe >/dev/null") != 0) GTEST_SKIP() << "no ffprobe";
  const Video& v = GetParam();
  write("session.replay", recording);
  const ToolRun r =
      run(std::string("--quiet --film ") + v.film + " " + v.options + " session.replay");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(probe(file(v.film), "codec_name"), v.codec);
  EXPECT_EQ(probe(file(v.film), "width,height"), v.size);
  EXPECT_EQ(probe(file(v.film), "nb_read_frames"), std::to_string(lastFrame + 1));
}

INSTANTIATE_TEST_SUITE_P(Formats, Videos,
                         testing::Values(Video{"WebM", "film.webm", "", "vp9", "640\n480"},
                                         Video{"MP4", "film.mp4", "", "h264", "640\n480"},
                                         Video{"WebMTwiceTheSize", "film.webm", "--scale 2", "vp9",
                                               "1280\n960"}),
                         [](const testing::TestParamInfo<Video>& test) { return test.param.name; });

// A film that cannot be written ends the run as a picture that cannot be: status 4, the
// system's reason, and no file, not even a part of one.
TEST_F(Film, AFullDiskLeavesNoFilm) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.refusal();
  write("session.replay", recording);
  for (const char* name : {"film.gif", "film.webm", "film.mp4"}) {
    const std::string film = (disk.path() / name).string();
    disk.fillLeaving(4096);
    const ToolRun r = run("--quiet --film " + film + " session.replay");
    EXPECT_EQ(r.status, outputFailedStatus) << name;
    EXPECT_EQ(r.err, "cannot write " + film + ": No space left on device\n") << name;
    EXPECT_TRUE(disk.files().empty()) << name << ": " << disk.files().front();
    disk.free();
  }
}

// A folder no one may write into, a read-only disk (where even root cannot): status 4 before
// the run, the system's reason, nothing written.
TEST_F(Film, AnUnwritableFolderGetsNoFilm) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.refusal();
  disk.makeReadOnly();
  write("session.replay", recording);
  const std::string film = (disk.path() / "film.gif").string();
  const ToolRun r = run("--quiet --film " + film + " session.replay");
  EXPECT_EQ(r.status, outputFailedStatus);
  EXPECT_EQ(r.err, "cannot write " + film + ": Read-only file system\n");
  EXPECT_TRUE(disk.files().empty());
}

// Refused before anything is written: a folder that is not there, a format the tool does not
// know, a script it refuses; nothing is left in the folder but the script.
TEST_F(Film, FilmsThatCannotBeMade) {
  write("session.replay", recording);
  write("bad.replay", "idle 10\nzoom 2\n");
  const struct {
    const char* arguments;
    int status;
    std::string err;
  } cases[] = {
      {"--film no/such/film.gif session.replay", outputFailedStatus,
       "cannot write no/such/film.gif: No such file or directory\n"},
      {"--film film.avi session.replay", 2,
       "mandelbrot-replay: cannot make a film of 'film.avi': the known formats are .gif, .webm, "
       ".mp4\n"},
      {"--film film.gif bad.replay", 2, "bad.replay: line 2: unknown step \"zoom\"\n"},
  };
  for (const auto& c : cases) {
    const ToolRun r = run(std::string("--quiet ") + c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments;
    EXPECT_EQ(r.err, c.err) << c.arguments;
    EXPECT_EQ(filesBut({"session.replay", "bad.replay", "stderr"}), std::vector<std::string>{})
        << c.arguments;
  }
}

// The progress line goes to standard error once at least, and --quiet leaves it out.
TEST_F(Film, ProgressLineUnlessQuiet) {
  write("session.replay", recording);
  const ToolRun r = run("--film film.gif session.replay");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.starts_with("film.gif: frame ")) << r.err;
  EXPECT_NE(r.err.find("frame 67 of 67"), std::string::npos) << r.err;
  EXPECT_TRUE(r.err.ends_with(", done\n")) << r.err;
}

// A film stopped by a signal half way (Ctrl+C, a kill) leaves neither a film nor its hidden
// file, and the tool ends by that signal. The film of the flowing colours takes minutes.
TEST_F(Film, AnInterruptedFilmLeavesNothing) {
  write("long.replay", "idle 1000000\n");
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const pid_t tool = fork();
    ASSERT_GE(tool, 0);
    if (tool == 0) {
      ::signal(SIGINT, SIG_DFL);  // a shell's background job may have it ignored
      execl(REPLAY_TOOL, REPLAY_TOOL, "--quiet", "--film", file("film.gif").c_str(),
            file("long.replay").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Until the hidden file has the first frames in it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto hiddenFileWritten = [&] {
      for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().string().starts_with(".film.gif.") && entry.file_size() > 0)
          return true;
      return false;
    };
    while (!hiddenFileWritten() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool written = hiddenFileWritten();
    kill(tool, signal);
    int status = 0;
    ASSERT_EQ(waitpid(tool, &status, 0), tool);
    ASSERT_TRUE(written) << "no hidden file with frames in it within 60 s";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    EXPECT_EQ(filesBut({"long.replay", "stderr"}), std::vector<std::string>{});
  }
}

}  // namespace
