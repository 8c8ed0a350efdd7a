// Validators of the files the program keeps: each returns "" when the bytes are a whole,
// well-formed file of its kind, otherwise a sentence saying what is wrong, for a test message.
#pragma once

#include <string>
#include <string_view>

namespace qd::test {

// "QUIZDRIL.DAT": six CR LF lines; lines 1-5 a quoted name and twelve whole numbers, line 6 a
// quoted name and one whole number.
std::string SetupFileFault(std::string_view bytes);

// "QUIZDRIL.HDR": 30 CR LF lines of exactly 70 characters.
std::string HeaderFileFault(std::string_view bytes);

// "QUIZDRIL.PRN": a name line and at most 12 code lines, each ended by CR LF; or empty (no
// printer installed).
std::string InstalledPrinterFault(std::string_view bytes);

// The validator for a file name ("QUIZDRIL.DAT", ...), or nullptr when the name has none.
using FileValidator = std::string (*)(std::string_view);
FileValidator ValidatorFor(std::string_view name);

}  // namespace qd::test
