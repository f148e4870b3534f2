#include "window/screenshot.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "png/png_file.h"

namespace {

// The first line the command prints, "" when it cannot be run or prints nothing.
std::string firstLineOf(const char* command) {
  std::FILE* output = popen(command, "r");
  if (output == nullptr) return {};
  std::string line;
  for (int c = std::fgetc(output); c != EOF && c != '\n'; c = std::fgetc(output))
    line += static_cast<char>(c);
  pclose(output);
  return line;
}

bool isFolder(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

// The user's home folder: HOME, or where that is unset or empty the password database's; ""
// where neither names one.
std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return {};
  return found->pw_dir != nullptr ? found->pw_dir : "";
}

// The text as one word of the shell, taken as it is.
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'')
      quoted += "'\\''";  // ends the quote, an escaped quote, and quotes again
    else
      quoted += c;
  }
  return quoted += "'";
}

std::string nameOfMoment(std::time_t when, int number) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = "mandelbrot-";
  name += stamp;
  if (number > 1) name.append("-").append(std::to_string(number));
  return name += ".png";
}

}  // namespace

std::filesystem::path picturesFolder() {
  const std::string home = homeFolder();
  // xdg-user-dir reads the user's settings below HOME and names folders there by $HOME, so it
  // is given the home folder found, which HOME may not hold.
  const std::string command = "HOME=" + shellQuoted(home) + " xdg-user-dir PICTURES 2>/dev/null";
  const std::filesystem::path pictures = firstLineOf(command.c_str());
  if (isFolder(pictures)) return pictures;
  if (!home.empty()) return home;
  std::error_code error;
  return std::filesystem::current_path(error);
}

std::filesystem::path saveScreenshot(const Frame& frame, const std::filesystem::path& folder,
                                     std::time_t when) {
  return writeNewScreenPng(
      folder, [&](int number) { return nameOfMoment(when, number); }, frame.pixels, frame.palette);
}
