// Build tool: turns an 8-pixel-wide, 8-pixel-high PSF console font (version 1 or 2, with its
// Unicode table, plain or gzip-compressed) into the C++ glyph table of font.h, indexed by
// ASCII code.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

namespace {

std::uint32_t le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | std::uint32_t(d[at + 3]) << 24;
}

// UTF-8 decoding of one PSF2 table entry character.
std::uint32_t utf8(const std::vector<std::uint8_t>& d, std::size_t& at) {
  const std::uint8_t b = d[at++];
  int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
  std::uint32_t cp = extra ? b & (0x3f >> extra) : b;
  while (extra-- > 0 && at < d.size()) cp = cp << 6 | (d[at++] & 0x3f);
  return cp;
}

std::vector<std::uint8_t> readAll(const char* path) {
  std::vector<std::uint8_t> d;
  gzFile in = gzopen(path, "rb");
  if (!in) return d;
  std::uint8_t chunk[4096];
  int n;
  while ((n = gzread(in, chunk, sizeof chunk)) > 0) d.insert(d.end(), chunk, chunk + n);
  gzclose(in);
  return d;
}

int fail(const char* why) {
  std::fprintf(stderr, "psf_to_cpp: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: psf_to_cpp FONT.psf OUT.cpp");
  const std::vector<std::uint8_t> d = readAll(argv[1]);
  std::size_t glyphStart, glyphCount, glyphBytes, height, tableStart;
  bool psf2;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    psf2 = false;
    glyphStart = 4;
    glyphCount = (d[2] & 1) ? 512 : 256;
    glyphBytes = height = d[3];
    if (!(d[2] & 2)) return fail("the font has no Unicode table");
  } else if (d.size() >= 32 && le32(d, 0) == 0x864ab572) {
    psf2 = true;
    glyphStart = le32(d, 8);
    glyphCount = le32(d, 16);
    glyphBytes = le32(d, 20);
    height = le32(d, 24);
    if (le32(d, 28) != 8) return fail("the font is not 8 pixels wide");
    if (!(le32(d, 12) & 1)) return fail("the font has no Unicode table");
  } else {
    return fail("not a PSF font");
  }
  if (height != 8) return fail("the font is not 8 pixels high");
  tableStart = glyphStart + glyphCount * glyphBytes;
  if (tableStart > d.size()) return fail("the font is cut short");

  // Which glyph shows each code point.
  std::map<std::uint32_t, std::size_t> glyphOf;
  std::size_t at = tableStart;
  for (std::size_t g = 0; g < glyphCount && at < d.size(); ++g) {
    while (at < d.size()) {
      std::uint32_t cp;
      if (psf2) {
        if (d[at] == 0xff) {
          ++at;
          break;
        }
        if (d[at] == 0xfe) {
          ++at;
          continue;
        }  // sequences are not single characters
        cp = utf8(d, at);
      } else {
        if (at + 1 >= d.size()) break;
        cp = d[at] | d[at + 1] << 8;
        at += 2;
        if (cp == 0xffff) break;
        if (cp == 0xfffe) continue;
      }
      glyphOf.emplace(cp, g);
    }
  }

  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) return fail("cannot write the output");
  std::fprintf(out, "// Generated at build time from %s. Do not edit.\n", argv[1]);
  std::fprintf(out, "#include \"services/font.h\"\n\n");
  std::fprintf(out, "const std::array<std::array<std::uint8_t, 8>, 256> fontGlyphs = {{\n");
  int missing = 0;
  for (std::uint32_t code = 0; code < 256; ++code) {
    const auto found = glyphOf.find(code);
    const bool printable = code >= 32 && code <= 126;
    if (printable && found == glyphOf.end()) ++missing;
    std::fprintf(out, "    {{");
    for (std::size_t r = 0; r < 8; ++r) {
      const unsigned bits =
          printable && found != glyphOf.end() ? d[glyphStart + found->second * glyphBytes + r] : 0;
      std::fprintf(out, "%s0x%02x", r ? ", " : "", bits);
    }
    std::fprintf(out, "}},\n");
  }
  std::fprintf(out, "}};\n");
  std::fclose(out);
  if (missing) return fail("the font lacks glyphs of printable ASCII characters");
  return 0;
}
