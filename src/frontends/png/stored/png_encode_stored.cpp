// The PNG encoder without libpng or zlib, for builds that have neither (the web build): the
// rows go into stored, uncompressed deflate blocks. The pixels and the palette are those libpng
// writes; only the file is larger.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "png/encoder/png_encode.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A stored block gives its length in 16 bits, so it holds at most this many bytes.
constexpr std::size_t storedBlockLimit = 65535;

// Each entry is the CRC remainder of one byte value after its eight bit steps, low bit first, so
// that crc32 can take a whole byte at a time.
std::array<std::uint32_t, 256> crcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

// Starting at from lets putChunk sum the end of the file built so far without copying it.
std::uint32_t crc32(const Bytes& data, std::size_t from) {
  static const auto table = crcTable();
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = from; i < data.size(); ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

// Reducing at each byte keeps both sums below 65521, so b fits the upper 16 bits. A single zero
// byte leaves a = 1 and b = 1, giving 0x00010001.
std::uint32_t adler32(const Bytes& data) {
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

// PNG and the zlib checksum want the highest byte first: 640 goes out as 00 00 02 80.
void putBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void putChunk(Bytes& out, std::string_view type, const Bytes& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because the CRC leaves the length out.
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian(out, crc32(out, typeAt));
}

// The zlib stream of the data in stored blocks.
Bytes storedZlib(const Bytes& data) {
  Bytes out = {0x78, 0x01};
  // The test for at == 0 gives empty data its one block, since a stream needs a final block.
  for (std::size_t at = 0; at < data.size() || at == 0; at += storedBlockLimit) {
    const std::size_t size = std::min(storedBlockLimit, data.size() - at);
    const bool last = at + size == data.size();
    const auto length = static_cast<std::uint16_t>(size);
    // The ~ works on an int, so the cast cuts the result back to 16 bits.
    const auto complement = static_cast<std::uint16_t>(~length);
    // Block lengths go low byte first, unlike the chunk's numbers. The 307680 bytes of a 640 x 480
    // screen's rows make four full blocks and a last one of 45540.
    out.insert(out.end(),
               {static_cast<std::uint8_t>(last ? 1 : 0), static_cast<std::uint8_t>(length),
                static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(complement),
                static_cast<std::uint8_t>(complement >> 8)});
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + size));
    if (last) break;
  }
  putBigEndian(out, adler32(data));
  return out;
}

// The pixels must hold a whole screen, as the rows are copied by position alone.
Bytes pngOf(std::span<const std::uint8_t> pixels, const Palette& palette) {
  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes header;
  putBigEndian(header, screenWidth);
  putBigEndian(header, screenHeight);
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit indexed, no interlace
  putChunk(file, "IHDR", header);
  Bytes colours;
  for (const auto& c : palette)
    colours.insert(colours.end(),
                   {eightBitLevel(c.red), eightBitLevel(c.green), eightBitLevel(c.blue)});
  putChunk(file, "PLTE", colours);
  Bytes rows;
  for (int y = 0; y < screenHeight; ++y) {
    // Every row needs this byte of its own, so a row takes screenWidth + 1 bytes.
    rows.push_back(0);  // no filter
    const auto row = pixels.begin() + y * screenWidth;
    rows.insert(rows.end(), row, row + screenWidth);
  }
  putChunk(file, "IDAT", storedZlib(rows));
  putChunk(file, "IEND", {});
  return file;
}

}  // namespace

std::string encodeScreenPng(std::FILE* file, std::span<const std::uint8_t> pixels,
                            const Palette& palette) {
  const Bytes png = pngOf(pixels, palette);
  if (std::fwrite(png.data(), 1, png.size(), file) == png.size()) return {};
  return std::strerror(errno);
}
