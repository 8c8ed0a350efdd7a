// Whether a copy of one of the program's own files brought in from outside (an upload in the
// browser page) is one the program can use, before it replaces the file in the working folder:
// the program's own readers read it in a scratch folder, and any error screen they stop at, or a
// setup line the setup editor would not let a user save, refuses it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/disk.h"

namespace qd {

// The largest file the program takes as one of its own: the largest it opens (1 MiB).
inline constexpr std::size_t kMaxProgramFileBytes = static_cast<std::size_t>(kMaxFileBytes);

// The files a user may bring in: the setup, the headers, the installed printer, custom codes.
inline constexpr std::string_view kFilesTakenIn[] = {"QUIZDRIL.DAT", "QUIZDRIL.HDR", "QUIZDRIL.PRN",
                                                     "QUIZDRIL.PRC"};

// "" when `bytes` may become the program's file `name` (one of kFilesTakenIn), else why not, as
// a sentence for the user ("it is not a setup file: line 3 ..."). Works in a fresh folder under
// the system's temporary folder and changes the current directory only while it reads.
std::string WhyFileIsRefused(std::string_view name, std::string_view bytes);

}  // namespace qd
