// The header list as it is kept in "QUIZDRIL.HDR": 30 slots of exactly 70 characters.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qd {

inline constexpr const char* kHeaderFileName = "QUIZDRIL.HDR";
inline constexpr int kHeaderSlots = 30;
inline constexpr int kHeaderWidth = 70;

using HeaderSlots = std::array<std::string, kHeaderSlots>;

// "Blank header" padded with blanks to 70 characters: a slot without a header of the user's.
const std::string& BlankHeader();

// A line read into a slot: padded with blanks or cut to 70 characters.
std::string FitHeader(std::string_view line);

// Slots from the lines read (at most the first 30), the rest filled with the blank header.
HeaderSlots CompleteHeaders(const std::vector<std::string>& lines);

// The active header as it is printed: "@DATE----|" in its first or last ten columns becomes
// `date` (ten characters, MM-DD-YYYY); anywhere else it is left as it stands.
std::string ActiveHeaderText(std::string_view slot, std::string_view date);

}  // namespace qd
