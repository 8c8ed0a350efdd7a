// The PC's number forms: how PRINT shows a number, the text form of a number, and "#" formats.
#pragma once

#include <string>
#include <string_view>

namespace qd {

// The text form of a number, as used for joining into strings: a minus sign or one blank, then
// the digits (single precision: at most 7 significant digits, no trailing zeros, no decimal point
// for whole values). NumberText(5) == " 5", NumberText(-5) == "-5".
std::string NumberText(double value);

// A number as PRINT shows it: the text form followed by one blank. PrintedNumber(7) == " 7 ".
std::string PrintedNumber(double value);

// Formats `value` through `format`: each "#" is a digit position, "." the decimal point; the
// number is rounded to the shown decimals and right-aligned in its positions, and every other
// character is kept as it stands. A number too wide for its field is shown whole with "%" in
// front. FormatUsing("###.#", 85.5) == " 85.5".
std::string FormatUsing(std::string_view format, double value);

}  // namespace qd
