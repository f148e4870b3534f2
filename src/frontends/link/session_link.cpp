#include "link/session_link.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <utility>

namespace {

// RFC 4648's URL and file name safe alphabet: nothing in it needs escaping in a URL.
constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string base64url(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() * 4 + 2) / 3);
  std::uint32_t bits = 0;
  int held = 0;
  for (const unsigned char byte : bytes) {
    bits = bits << 8 | byte;
    held += 8;
    while (held >= 6) {
      held -= 6;
      text += alphabet[bits >> held & 63];
    }
  }
  if (held > 0) text += alphabet[bits << (6 - held) & 63];
  return text;
}

// The bytes of unpadded base64url text, or nothing for text that is not. The bits of a last
// character beyond the last whole byte are not looked at, as browsers' atob does not.
std::optional<std::string> bytesOfBase64url(std::string_view text) {
  // One character alone holds no whole byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int held = 0;
  for (const char c : text) {
    const std::size_t value = alphabet.find(c);
    if (value == std::string_view::npos) return std::nullopt;
    bits = bits << 6 | static_cast<std::uint32_t>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes += static_cast<char>(bits >> held & 0xff);
    }
  }
  return bytes;
}

// The text the zlib stream of data inflates to: the stream whole, its Adler-32 check right and
// nothing after it. Refused as soon as the text grows past largestLinkedRecording.
std::string inflated(std::string_view data) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw std::bad_alloc();
  std::string text;
  std::array<char, 65536> chunk;
  int result = Z_OK;
  while (result == Z_OK) {
    // zlib takes its input in pieces it can count, through a pointer to non-const that it
    // does not write through.
    if (stream.avail_in == 0 && !data.empty()) {
      const std::size_t piece =
          std::min<std::size_t>(data.size(), std::numeric_limits<uInt>::max());
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
      stream.avail_in = static_cast<uInt>(piece);
      data.remove_prefix(piece);
    }
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    result = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = chunk.size() - stream.avail_out;
    if (text.size() + produced > largestLinkedRecording) {
      inflateEnd(&stream);
      throw LinkError("its recording is larger than " +
                      std::to_string(largestLinkedRecording >> 20) + " MiB");
    }
    text.append(chunk.data(), produced);
  }
  const bool whole = result == Z_STREAM_END && stream.avail_in == 0 && data.empty();
  inflateEnd(&stream);
  if (result == Z_MEM_ERROR) throw std::bad_alloc();
  if (!whole) throw LinkError("it is damaged: its data does not decode");
  return text;
}

// A text in memory, shared by the reader that checks it and the one that plays it.
class SharedText : public ByteSource {
 public:
  explicit SharedText(std::shared_ptr<const std::string> text) : text_(std::move(text)) {}
  std::size_t read(std::span<char> buffer) override {
    const std::size_t n = text_->copy(buffer.data(), buffer.size(), at_);
    at_ += n;
    return n;
  }

 private:
  std::shared_ptr<const std::string> text_;
  std::size_t at_ = 0;
};

// What follows the mark of a link.
std::string_view dataOf(std::string_view link) {
  return link.substr(link.find('#') + linkMark.size());
}

}  // namespace

bool isSessionLink(std::string_view argument) {
  const std::size_t fragment = argument.find('#');
  return fragment != std::string_view::npos && argument.substr(fragment).starts_with(linkMark);
}

std::string sessionLink(std::string_view site, std::string_view recording) {
  uLongf size = compressBound(static_cast<uLong>(recording.size()));
  std::string data(size, '\0');
  const int result = compress2(reinterpret_cast<Bytef*>(data.data()), &size,
                               reinterpret_cast<const Bytef*>(recording.data()),
                               static_cast<uLong>(recording.size()), Z_BEST_COMPRESSION);
  if (result != Z_OK) throw std::bad_alloc();
  data.resize(size);
  return std::string(site) + std::string(linkMark) + base64url(data);
}

std::string recordingOfLink(std::string_view link) {
  if (!isSessionLink(link)) throw LinkError("it is not a link of this program (no #play= in it)");
  const std::optional<std::string> data = bytesOfBase64url(dataOf(link));
  if (!data) throw LinkError("it is damaged: its data is not base64url");
  return inflated(*data);
}

std::unique_ptr<StepSource> openSessionLink(std::string_view link) {
  const auto text = std::make_shared<const std::string>(recordingOfLink(link));
  try {
    ScriptReader check(std::make_unique<SharedText>(text));
    while (check.next()) {
    }
  } catch (const ScriptError& error) {
    throw LinkError(std::string("its recording is not a script: ") + error.what());
  }
  return std::make_unique<ScriptReader>(std::make_unique<SharedText>(text));
}
