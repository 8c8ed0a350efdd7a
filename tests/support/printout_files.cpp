/*
 * Gives tests the page count found in a PDF's raw text and the file names in the printouts folder.
 */
#include "support/printout_files.h"

#include <filesystem>
#include <regex>

namespace qd::test {

int PageCount(const std::string& pdf) {
  std::smatch m;
  // Excluding > keeps the match from running past the dictionary's end.
  if (!std::regex_search(pdf, m, std::regex(R"(/Type /Pages[^>]*/Count (\d+))"))) return -1;
  return std::stoi(m[1]);
}

std::set<std::string> Printouts() {
  namespace fs = std::filesystem;
  std::set<std::string> names;
  if (!fs::is_directory("printouts")) return names;
  for (const auto& entry : fs::directory_iterator("printouts")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace qd::test
