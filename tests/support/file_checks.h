// Checks that the program's own files are whole: what a teacher would find after any run.
// Each returns "" when the file is absent or whole, otherwise what is wrong with it.
#pragma once

#include <string>
#include <string_view>

namespace qd::test {

// QUIZDRIL.DAT: six CR LF lines; lines 1-5 a quoted name and twelve numbers, line 6 a quoted
// name and one number.
std::string CheckSetupFile(std::string_view bytes);
// QUIZDRIL.HDR: exactly 30 lines of 70 characters, each ended by CR LF.
std::string CheckHeaderFile(std::string_view bytes);
// QUIZDRIL.PRN: a name line and at most 12 code lines, each ended by CR LF.
std::string CheckInstalledPrinterFile(std::string_view bytes);

// Reads and checks all three in the current directory; "" when all are whole.
std::string CheckProgramFiles();

}  // namespace qd::test
