/*
 * Checks a pupil's name and stores it in UTF-8 and CP437. `name` is written only after the last
 * test passes, so a refused name leaves it unchanged.
 */
#include "host/pupil_name.h"

#include <algorithm>

#include "console/cp437.h"

namespace qd {

namespace {

std::string_view TrimmedOfBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string ParsePupilName(std::string_view given, PupilName& name) {
  const std::string_view text = TrimmedOfBlanks(given);
  if (text.empty()) return "--pupil wants a name, not an empty one";
  const auto cp437 = Utf8ToCp437(text);
  if (!cp437) return "--pupil wants a name in characters the printer has";
  const bool printable = std::all_of(cp437->begin(), cp437->end(), [](char c) {
    // Where char is signed, codes from 128 up would otherwise be negative and fail.
    const auto code = static_cast<unsigned char>(c);
    return code >= 32 && code != 127;
  });
  if (!printable) return "--pupil wants a name without control characters";
  // Counted in CP437, where an accented letter is one byte, not two.
  if (cp437->size() > kMaxPupilNameLength) {
    return "--pupil wants a name of at most " + std::to_string(kMaxPupilNameLength) + " characters";
  }
  name.utf8 = std::string(text);
  name.cp437 = *cp437;
  return {};
}

}  // namespace qd
