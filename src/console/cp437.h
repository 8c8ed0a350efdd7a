// The PC character set (code page 437) and Unicode: for text dumps, key scripts, typed characters
// and printouts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qd {

// The character a code shows as on the PC screen (1-31 and 127 are the PC's graphic symbols,
// 0 shows as a blank).
char32_t Cp437ToUnicode(uint8_t code);
// Code page 437 bytes as UTF-8.
std::string Cp437ToUtf8(std::string_view cp437);
// The code page 437 code of a Unicode character, when it has one (never 0).
std::optional<uint8_t> UnicodeToCp437(char32_t c);
// Decodes one UTF-8 character at `i` and moves past it; nullopt for a malformed sequence.
std::optional<char32_t> NextUtf8(std::string_view s, std::size_t& i);
// UTF-8 text as code page 437; nullopt when it is malformed or has a character the PC lacks.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);
// The UTF-8 of a character as a printer prints it (the printouts' font): 128-255 as the screen
// shows them, codes below 128 as they are (a printer has no symbols for the control codes).
std::string PrintedUtf8(uint8_t code);

}  // namespace qd
