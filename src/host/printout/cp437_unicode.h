// Code page 437 as Unicode, for the characters the PDF printer draws with its font.
#pragma once

#include <cstdint>
#include <string>

namespace qd::printout {

// The UTF-8 text of printable code-page-437 character `code` (32..255).
std::string Cp437ToUtf8(uint8_t code);

}  // namespace qd::printout
