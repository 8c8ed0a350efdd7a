// The system's paper setting, found the way Debian's libpaper finds it: the PAPERSIZE variable,
// then the file /etc/papersize, then the locale's LC_PAPER. Only A4 and Letter are printouts'
// papers; a source that names another paper is passed over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/printout/paper.h"

namespace qd::printout {

// "a4" or "letter" in any case, with blanks around; none for anything else.
std::optional<Paper> PaperNamed(std::string_view name);
// The paper of a papersize file: its first line that is neither empty nor a "#" comment.
std::optional<Paper> PaperOfFile(std::string_view text);
// The paper of a locale's page size in millimetres (210 x 297 A4, 216 x 279 Letter).
std::optional<Paper> PaperOfSize(int width_mm, int height_mm);

struct PaperSources {
  std::optional<std::string> papersize_variable;  // PAPERSIZE, when set
  std::optional<std::string> papersize_file;      // the text of /etc/papersize, when readable
  int locale_width_mm = 0, locale_height_mm = 0;  // LC_PAPER, 0 when unknown
};
std::optional<Paper> PaperFrom(const PaperSources& sources);

// The sources as this machine has them, and the paper they give.
PaperSources SystemPaperSources();
std::optional<Paper> SystemPaper();

}  // namespace qd::printout
