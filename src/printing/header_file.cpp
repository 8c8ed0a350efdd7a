/*
 * Keeps each header at exactly 70 characters, so that the date placeholder can be found by column
 * alone: text goes through FitHeader before its first and last ten columns are compared.
 */
#include "printing/header_file.h"

#include <algorithm>

namespace qd {
namespace {

constexpr std::string_view kDatePlaceholder = "@DATE----|";

}  // namespace

const std::string& BlankHeader() {
  static const std::string blank = FitHeader("Blank header");
  return blank;
}

std::string FitHeader(std::string_view line) {
  std::string slot(line.substr(0, kHeaderWidth));
  slot.resize(kHeaderWidth, ' ');
  return slot;
}

HeaderSlots CompleteHeaders(const std::vector<std::string>& lines) {
  HeaderSlots slots;
  for (int i = 0; i < kHeaderSlots; ++i) {
    slots[i] = i < static_cast<int>(lines.size()) ? FitHeader(lines[i]) : BlankHeader();
  }
  return slots;
}

std::string ActiveHeaderText(std::string_view slot, std::string_view date) {
  const std::string text = FitHeader(slot);
  const std::string_view view = text;
  const size_t n = kDatePlaceholder.size();
  if (view.substr(0, n) == kDatePlaceholder) {
    // The front is tested first, so a second placeholder at the end stays. With a ten-character
    // date the result is 10 + 1 + 60 = 71 characters.
    return std::string(date) + " " + std::string(view.substr(n));
  }
  if (view.substr(kHeaderWidth - n) == kDatePlaceholder) {
    return std::string(view.substr(0, kHeaderWidth - n)) + std::string(date);
  }
  return text;
}

}  // namespace qd
