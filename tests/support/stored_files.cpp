/*
 * Checks stored files in two stages: CrLfLines splits the bytes or names a line-end fault, then
 * the validator tests the number of lines and what they hold. The first fault found ends the check
 * and becomes the returned text. ValidatorFor picks a validator by file name.
 */
#include "support/stored_files.h"

#include <cctype>
#include <vector>

namespace qd::test {
namespace {

// Splits `bytes` into CR LF ended lines; false (with `fault` set) when the bytes end without
// a line end or hold a lone CR or LF.
bool CrLfLines(std::string_view bytes, std::vector<std::string>& lines, std::string& fault) {
  // Empty input gives no lines and still succeeds, so each validator must judge the line count
  // itself.
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string_view::npos) {
      fault = "the last line has no CR LF end";
      return false;
    }
    const std::string_view line = bytes.substr(start, end - start);
    if (line.find_first_of("\r\n") != std::string_view::npos) {
      fault = "line " + std::to_string(lines.size() + 1) + " holds a lone CR or LF";
      return false;
    }
    lines.emplace_back(line);
    start = end + 2;
  }
  return true;
}

// Takes one optional minus and one to six digits: "-123456" passes, "-" and "1234567" do not.
bool IsWholeNumber(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  if (text.empty() || text.size() > 6) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// "" when `line` is a quoted name followed by `numbers` comma-separated whole numbers.
std::string RecordLineFault(const std::string& line, int numbers) {
  if (line.size() < 2 || line[0] != '"') return "does not start with a quoted name";
  // Starting at 1 skips the opening quote; commas inside the name are never taken for separators.
  const size_t close = line.find('"', 1);
  if (close == std::string::npos) return "has an unclosed name";
  std::string_view rest = std::string_view(line).substr(close + 1);
  for (int i = 0; i < numbers; ++i) {
    if (rest.empty() || rest[0] != ',')
      return "has " + std::to_string(i) + " numbers, not " + std::to_string(numbers);
    rest.remove_prefix(1);
    const size_t comma = rest.find(',');
    if (!IsWholeNumber(rest.substr(0, comma))) return "holds a value that is not a number";
    // The comma stays at the front of rest for the next pass to demand. With two numbers wanted,
    // ",1," leaves "," and then an empty value, which is refused.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma);
  }
  if (!rest.empty()) return "has more than " + std::to_string(numbers) + " numbers";
  return "";
}

}  // namespace

std::string SetupFileFault(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string fault;
  if (!CrLfLines(bytes, lines, fault)) return fault;
  if (lines.size() != 6) return "it has " + std::to_string(lines.size()) + " lines, not 6";
  for (size_t i = 0; i < lines.size(); ++i) {
    fault = RecordLineFault(lines[i], i == 5 ? 1 : 12);
    if (!fault.empty()) return "line " + std::to_string(i + 1) + " " + fault;
  }
  return "";
}

std::string HeaderFileFault(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string fault;
  if (!CrLfLines(bytes, lines, fault)) return fault;
  if (lines.size() != 30) return "it has " + std::to_string(lines.size()) + " lines, not 30";
  for (size_t i = 0; i < lines.size(); ++i) {
    // The size leaves out the CR LF, so a whole file is 30 * 72 = 2160 bytes.
    if (lines[i].size() != 70) {
      return "line " + std::to_string(i + 1) + " has " + std::to_string(lines[i].size()) +
             " characters, not 70";
    }
  }
  return "";
}

std::string InstalledPrinterFault(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string fault;
  if (!CrLfLines(bytes, lines, fault)) return fault;
  if (lines.empty()) return "";  // an empty file: no printer installed
  if (lines[0].empty()) return "it has no name line";
  // Thirteen is the name line plus 12 code lines; 14 lines are reported as 13 code lines.
  if (lines.size() > 13) return "it has " + std::to_string(lines.size() - 1) + " code lines";
  return "";
}

// The comparison is exact, case included, and callers must test for nullptr before calling the
// result.
FileValidator ValidatorFor(std::string_view name) {
  if (name == "QUIZDRIL.DAT") return SetupFileFault;
  if (name == "QUIZDRIL.HDR") return HeaderFileFault;
  if (name == "QUIZDRIL.PRN") return InstalledPrinterFault;
  return nullptr;
}

}  // namespace qd::test
