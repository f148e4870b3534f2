#include "window/screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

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
  const std::filesystem::path pictures = firstLineOf("xdg-user-dir PICTURES 2>/dev/null");
  if (isFolder(pictures)) return pictures;
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

std::filesystem::path saveScreenshot(const Frame& frame, const std::filesystem::path& folder,
                                     std::time_t when) {
  return writeNewScreenPng(
      folder, [&](int number) { return nameOfMoment(when, number); }, frame.pixels, frame.palette);
}
