// Input echoed in a message, quoted so that whatever the bytes, the message stays one short,
// readable line that does nothing to the terminal showing it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest echo: longer input is cut to this many characters.
inline constexpr std::size_t longestEcho = 40;

// The text between quote marks, the one character quote (none where it is empty). Valid UTF-8 stays
// as it is; the tab, the line feed and the carriage return are written \t, \n and \r, every other
// control byte (C0, DEL, C1, NUL among them) and every byte that is no part of valid UTF-8
// \xHH; a backslash, and the quote mark, is escaped with a backslash. A text of more than
// longestEcho characters (a character is a UTF-8 sequence or a byte escaped) is cut after
// that many, and its length in bytes follows the closing mark: "0000...0000"...(100000000 bytes).
std::string quotedInput(std::string_view text, std::string_view quote = "\"");
