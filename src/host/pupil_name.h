// The pupil's name given with --pupil: kept in UTF-8 for RESULTS.CSV and in code page 437 for the
// result report's NAME line, so it must be printable there: at most 40 characters of the PC's
// character set, none of them a control code (which the printer would obey).
#pragma once

#include <string>
#include <string_view>

namespace qd {

inline constexpr size_t kMaxPupilNameLength = 40;

struct PupilName {
  std::string utf8;
  std::string cp437;
};

// Checks and converts `text` (well-formed UTF-8; the blanks around it are not the name's, and
// nothing else is not a name); "" when it is a good name, else a one-line reason.
std::string ParsePupilName(std::string_view text, PupilName& name);

}  // namespace qd
