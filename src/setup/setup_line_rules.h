// The rules of the setup line editor, kept apart from its screen: which line a name is, how many
// digits each field takes, how typed values are forced into range, the range checks and the
// corrections made when a line is saved.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/setup_record.h"

namespace qd {

// Fields of a line, 1-based in file order; values[field - 1] holds field `field`.
namespace field {
inline constexpr int kSets = 1;
inline constexpr int kPrbs = 2;
inline constexpr int kTrys = 3;
inline constexpr int kTime = 4;
inline constexpr int kKey1 = 5;
inline constexpr int kKey2 = 6;
inline constexpr int kSond = 7;
inline constexpr int kMinL = 8;
inline constexpr int kMaxL = 9;
inline constexpr int kMinU = 10;
inline constexpr int kMaxU = 11;
inline constexpr int kCount = 11;  // the editable fields; the twelfth value is Unique
}  // namespace field

// The setup line a name stands for (kAddLine .. kColorLine), or 0 for a name the program never
// writes (such a line is edited by the Add rules).
int LineOfType(std::string_view type);

// How many digits field `field` takes on line `line`; the colour line's only field takes one.
int FieldMaxDigits(int line, int field);

// Forces the values into their ranges while they are typed, in the editor's order.
void ForceIntoRange(int line, SetupValues& values);

// The two checks that keep a line's ranges consistent. A false flag comes with its message.
struct RangeCheck {
  bool first_ok = true;   // MinL <= MaxL and MinU <= MaxU
  bool second_ok = true;  // Subtract and Divide: MinL <= MaxU
  std::string first_message;
  std::string second_message;
  bool Ok() const { return first_ok && second_ok; }
};
RangeCheck CheckRanges(int line, const SetupValues& values);

// The corrections made on Enter, before the problems are counted: on Subtract and Divide the
// upper range is kept from starting below the lower one, on Multiply the digit counts of the
// ranges are brought in line.
void ApplyEnterCorrections(int line, SetupValues& values);

}  // namespace qd
