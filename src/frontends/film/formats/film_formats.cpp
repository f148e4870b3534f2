/*
 * Chooses the writer of a film by the extension of its file name, from one table that also yields
 * the list of extensions for messages.
 */
#include "film/formats/film_formats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>

#include "film/gif/gif_film.h"
#include "film/video/video_film.h"

namespace {

using Opener = std::function<std::unique_ptr<FilmWriter>(const std::string&, const FilmFormat&)>;

struct KnownFormat {
  const char* extension;
  Opener open;
};

// Extensions stand here in lower case with their dot, as formatOf compares them; the order is the
// one that knownFilmExtensions lists.
const KnownFormat formats[] = {
    {".gif", openGifFilm},
    {".webm",
     [](const std::string& path, const FilmFormat& format) {
       return openVideoFilm(path, VideoKind::webm, format);
     }},
    {".mp4", [](const std::string& path,
                const FilmFormat& format) { return openVideoFilm(path, VideoKind::mp4, format); }},
};

const KnownFormat* formatOf(const std::string& path) {
  // Just the last extension counts, so "a.gif.txt" is unknown, and so is a file named only ".gif",
  // which has none.
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const KnownFormat& format : formats)
    if (extension == format.extension) return &format;
  return nullptr;
}

}  // namespace

std::string knownFilmExtensions() {
  std::string list;
  for (const KnownFormat& format : formats)
    list += (list.empty() ? "" : ", ") + std::string(format.extension);
  return list;
}

bool isFilmName(const std::string& path) {
  return formatOf(path) != nullptr;
}

std::unique_ptr<FilmWriter> openFilm(const std::string& path, const FilmFormat& format) {
  // The lookup gives null for an unknown extension, so isFilmName has to hold for the path first.
  return formatOf(path)->open(path, format);
}
