#include "script/quoted_input.h"

namespace {

unsigned char byteAt(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// The length of the valid UTF-8 sequence of two or more bytes that starts at i, or 0: the
// lead byte's range for the second byte rules out overlong forms, surrogates and code points
// beyond U+10FFFF.
std::size_t multiByteSequence(std::string_view text, std::size_t i) {
  const unsigned char lead = byteAt(text, i);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byteAt(text, i + 1) < low || byteAt(text, i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byteAt(text, i + k) < 0x80 || byteAt(text, i + k) > 0xbf) return 0;
  return length;
}

// U+0080 to U+009F, which a terminal may take as controls.
bool isC1Control(std::string_view text, std::size_t i, std::size_t length) {
  return length == 2 && byteAt(text, i) == 0xc2 && byteAt(text, i + 1) <= 0x9f;
}

void appendEscaped(std::string& out, unsigned char byte) {
  static constexpr char digits[] = "0123456789abcdef";
  switch (byte) {
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      out.append("\\x").append(1, digits[byte >> 4]).append(1, digits[byte & 15]);
  }
}

// The character at i written into out; returns the bytes of text it took.
std::size_t appendCharacter(std::string& out, std::string_view text, std::size_t i,
                            std::string_view quote) {
  const unsigned char byte = byteAt(text, i);
  if (byte >= 0x80) {
    const std::size_t length = multiByteSequence(text, i);
    if (length == 0 || isC1Control(text, i, length)) {
      for (std::size_t k = 0; k < (length == 0 ? 1 : length); ++k)
        appendEscaped(out, byteAt(text, i + k));
      return length == 0 ? 1 : length;
    }
    out.append(text.substr(i, length));
    return length;
  }
  if (byte < 0x20 || byte == 0x7f) {
    appendEscaped(out, byte);
  } else {
    if (byte == '\\' || (!quote.empty() && byte == static_cast<unsigned char>(quote.front())))
      out += '\\';
    out += static_cast<char>(byte);
  }
  return 1;
}

}  // namespace

std::string quotedInput(std::string_view text, std::string_view quote) {
  std::string out(quote);
  std::size_t i = 0;
  for (std::size_t characters = 0; i < text.size() && characters < longestEcho; ++characters)
    i += appendCharacter(out, text, i, quote);
  out.append(quote);
  if (i < text.size()) out.append("...(").append(std::to_string(text.size())).append(" bytes)");
  return out;
}
