#include "support/file_checks.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace qd::test {
namespace {

// Splits CR LF lines; false when the bytes do not end with a line end or hold a bare CR or LF.
bool SplitLines(std::string_view bytes, std::vector<std::string_view>& lines) {
  while (!bytes.empty()) {
    std::size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) return false;
    std::string_view line = bytes.substr(0, end);
    if (line.find_first_of("\r\n") != std::string_view::npos) return false;
    lines.push_back(line);
    bytes.remove_prefix(end + 2);
  }
  return true;
}

bool IsNumber(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A record line: a quoted name and `numbers` numbers, separated by commas.
bool IsRecordLine(std::string_view line, int numbers) {
  if (line.size() < 2 || line[0] != '"') return false;
  std::size_t close = line.find('"', 1);
  if (close == std::string_view::npos) return false;
  std::string_view rest = line.substr(close + 1);
  for (int i = 0; i < numbers; ++i) {
    if (!rest.starts_with(',')) return false;
    rest.remove_prefix(1);
    std::size_t comma = rest.find(',');
    if (!IsNumber(rest.substr(0, comma))) return false;
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma);
  }
  return rest.empty();
}

std::string ReadIfThere(const char* name, bool& there) {
  there = std::filesystem::exists(name);
  if (!there) return {};
  std::ifstream in(name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

std::string CheckSetupFile(std::string_view bytes) {
  std::vector<std::string_view> lines;
  if (!SplitLines(bytes, lines)) return "QUIZDRIL.DAT: a line without CR LF";
  if (lines.size() != 6) return "QUIZDRIL.DAT: " + std::to_string(lines.size()) + " lines, not 6";
  for (int i = 0; i < 5; ++i) {
    if (!IsRecordLine(lines[i], 12))
      return "QUIZDRIL.DAT: line " + std::to_string(i + 1) +
             " is no setup line: " + std::string(lines[i]);
  }
  if (!IsRecordLine(lines[5], 1)) return "QUIZDRIL.DAT: line 6 is no colour line";
  return {};
}

std::string CheckHeaderFile(std::string_view bytes) {
  std::vector<std::string_view> lines;
  if (!SplitLines(bytes, lines)) return "QUIZDRIL.HDR: a line without CR LF";
  if (lines.size() != 30) return "QUIZDRIL.HDR: " + std::to_string(lines.size()) + " lines, not 30";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].size() != 70)
      return "QUIZDRIL.HDR: line " + std::to_string(i + 1) + " is not 70 characters";
  }
  return {};
}

std::string CheckInstalledPrinterFile(std::string_view bytes) {
  std::vector<std::string_view> lines;
  if (!SplitLines(bytes, lines)) return "QUIZDRIL.PRN: a line without CR LF";
  if (lines.size() > 13) return "QUIZDRIL.PRN: more than 12 code lines";
  return {};
}

std::string CheckProgramFiles() {
  bool there = false;
  std::string bytes = ReadIfThere("QUIZDRIL.DAT", there);
  if (there) {
    if (std::string fault = CheckSetupFile(bytes); !fault.empty()) return fault;
  }
  bytes = ReadIfThere("QUIZDRIL.HDR", there);
  if (there) {
    if (std::string fault = CheckHeaderFile(bytes); !fault.empty()) return fault;
  }
  bytes = ReadIfThere("QUIZDRIL.PRN", there);
  if (there) return CheckInstalledPrinterFile(bytes);
  return {};
}

}  // namespace qd::test
