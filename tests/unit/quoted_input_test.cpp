// Input echoed in messages: whatever the bytes, the quote is one short line of plain text that
// tells the bytes apart, and leaves valid UTF-8 as it is.
#include "script/quoted_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QuotedInput, EscapesWhatATerminalWouldActOnAndKeepsValidUtf8) {
  const struct {
    std::string text, quoted;
  } cases[] = {
      {"plain", "\"plain\""},
      {"", "\"\""},
      {"\x1b[2J", "\"\\x1b[2J\""},
      {"a\rb\nc\td", "\"a\\rb\\nc\\td\""},
      {std::string("a\0b", 3), "\"a\\x00b\""},
      {"\x7f\x01", "\"\\x7f\\x01\""},
      {"back\\slash \"quoted\"", "\"back\\\\slash \\\"quoted\\\"\""},
      {"\xc4\x85\xc4\x8d\xc4\x99\xc4\x97\xc4\xaf\xc5\xa1\xc5\xb3\xc5\xab\xc5\xbe",
       "\"\xc4\x85\xc4\x8d\xc4\x99\xc4\x97\xc4\xaf\xc5\xa1\xc5\xb3\xc5\xab\xc5\xbe\""},
      {"\xe2\x82\xac \xf0\x9f\x98\x80", "\"\xe2\x82\xac \xf0\x9f\x98\x80\""},
      // A lone continuation byte, a cut sequence, an overlong slash, a surrogate, beyond
      // U+10FFFF, bytes that are never UTF-8.
      {"\x80", "\"\\x80\""},
      {"\xc4", "\"\\xc4\""},
      {"\xe2\x82", "\"\\xe2\\x82\""},
      {"\xc0\xaf", "\"\\xc0\\xaf\""},
      {"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},
      {"\xf4\x90\x80\x80", "\"\\xf4\\x90\\x80\\x80\""},
      {"\xfe\xff", "\"\\xfe\\xff\""},
      // A C1 control, which some terminals take as the start of an escape sequence.
      {"\xc2\x9b"
       "2J",
       "\"\\xc2\\x9b2J\""},
  };
  for (const auto& c : cases) EXPECT_EQ(quotedInput(c.text), c.quoted) << c.quoted;
}

TEST(QuotedInput, TheQuoteMarkIsTheCallersAndOnlyItIsEscaped) {
  EXPECT_EQ(quotedInput("it's \"x\"", "'"), "'it\\'s \"x\"'");
  EXPECT_EQ(quotedInput("-12.5", ""), "-12.5");
  EXPECT_EQ(quotedInput("a\x1b", ""), "a\\x1b");
}

TEST(QuotedInput, LongInputIsCutAfterFortyCharactersWithItsLength) {
  const std::string forty(40, '7');
  EXPECT_EQ(quotedInput(forty), "\"" + forty + "\"");
  EXPECT_EQ(quotedInput(forty + "8"), "\"" + forty + "\"...(41 bytes)");
  EXPECT_EQ(quotedInput(std::string(100'000'000, '0')),
            "\"" + std::string(40, '0') + "\"...(100000000 bytes)");
  // Characters, not bytes: forty two-byte letters are whole, and escapes count one each.
  std::string letters;
  for (int i = 0; i < 40; ++i) letters += "\xc5\xbe";
  EXPECT_EQ(quotedInput(letters), "\"" + letters + "\"");
  EXPECT_EQ(
      quotedInput(std::string(41, '\x1b')), "\"" + [] {
        std::string escapes;
        for (int i = 0; i < 40; ++i) escapes += "\\x1b";
        return escapes;
      }() + "\"...(41 bytes)");
}

}  // namespace
