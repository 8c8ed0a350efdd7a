// Where the files that come with the program are: found from where the running program is, never
// from a path fixed when it was built.
//   installed:      PREFIX/bin/quizdrill      ->  PREFIX/share/quizdrill/
//   in a build tree: build/NAME/quizdrill     ->  build/NAME/data/
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace qd {

// The files the program reads but never writes, copied into the working folder.
inline constexpr std::string_view kShippedFileNames[] = {"QUIZDRIL.HLP", "QUIZDRIL.PDB"};

// The running program's own file (from /proc/self/exe); empty when it cannot be told.
std::filesystem::path ExecutablePath();

// The folder of the shipped files for a program at `executable`: the first of the two places
// above that holds any of them; empty when neither does.
std::filesystem::path ShippedFolderFor(const std::filesystem::path& executable);

// The folders to look for the printer's font in (DejaVu Sans Mono): PREFIX/share/fonts/... of an
// installed program first, then the system's data folders ($XDG_DATA_DIRS, by default
// /usr/local/share and /usr/share).
std::vector<std::filesystem::path> FontFolders();

}  // namespace qd
