/*
 * Works out where the program's data files and fonts may lie, starting from the path of the
 * running executable. A program in a bin folder has an install prefix, whose share folder is tried
 * first. ShippedFolderFor checks its candidates on disk, while FontFolders only lists places,
 * which may not exist.
 */
#include "host/shipped/shipped_files.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace qd {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kFontSubfolder = "fonts/truetype/dejavu";

bool HoldsShippedFile(const fs::path& folder) {
  std::error_code ec;
  for (std::string_view name : kShippedFileNames) {
    // An error, such as a folder that cannot be read, counts as the file not being there.
    if (fs::is_regular_file(folder / name, ec)) return true;
  }
  return false;
}

// PREFIX of PREFIX/bin/quizdrill; empty for a program outside a bin/ folder.
fs::path InstallPrefix(const fs::path& executable) {
  // /usr/bin/quizdrill gives /usr; build/debug/quizdrill gives an empty path.
  fs::path bin = executable.parent_path();
  if (bin.filename() != "bin") return {};
  return bin.parent_path();
}

// $XDG_DATA_DIRS split at its colons, or its default.
std::vector<fs::path> SystemDataFolders() {
  const char* value = std::getenv("XDG_DATA_DIRS");
  std::string list = value && *value ? value : "/usr/local/share:/usr/share";
  std::vector<fs::path> folders;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    // Empty entries are skipped: "/a::/b" gives /a and /b.
    if (end > start) folders.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

}  // namespace

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path path = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : path;
}

fs::path ShippedFolderFor(const fs::path& executable) {
  if (executable.empty()) return {};
  std::vector<fs::path> candidates;
  if (fs::path prefix = InstallPrefix(executable); !prefix.empty()) {
    candidates.push_back(prefix / "share" / "quizdrill");
  }
  candidates.push_back(executable.parent_path() / "data");
  for (const fs::path& folder : candidates) {
    if (HoldsShippedFile(folder)) return folder;
  }
  return {};
}

std::vector<fs::path> FontFolders() {
  std::vector<fs::path> folders;
  // If the executable's path is unknown the prefix is empty too, and only the system's folders are
  // listed. With the prefix /usr the same folder can appear twice, which costs only a second look.
  if (fs::path prefix = InstallPrefix(ExecutablePath()); !prefix.empty()) {
    folders.push_back(prefix / "share" / kFontSubfolder);
  }
  for (const fs::path& data : SystemDataFolders()) folders.push_back(data / kFontSubfolder);
  return folders;
}

}  // namespace qd
