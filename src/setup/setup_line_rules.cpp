/*
 * Holds one setup line's values to its rules, working on the array alone, without touching screen
 * or file. The line number picks the rules. ForceIntoRange bounds the values one by one,
 * CheckRanges compares the ends of the two ranges and reports what clashes, and
 * ApplyEnterCorrections moves those ends, relying on ranges that already passed the checks.
 */
#include "setup/setup_line_rules.h"

#include <cstdlib>

#include "model/digit_count.h"

namespace qd {
namespace {

int16_t& V(SetupValues& values, int f) { return values[static_cast<std::size_t>(f - 1)]; }
int V(const SetupValues& values, int f) { return values[static_cast<std::size_t>(f - 1)]; }

void AtLeastOne(SetupValues& values, int f) {
  if (V(values, f) <= 0) V(values, f) = 1;
}
void AtMost(SetupValues& values, int f, int16_t limit) {
  if (V(values, f) > limit) V(values, f) = limit;
}

// Values a file written by something else may hold and typing never gives: negative numbers and
// numbers with more digits than the field takes.
void KeepWithinDigits(SetupValues& values) {
  // Stops at field 11, so the twelfth value passes through untouched.
  for (int f = field::kSets; f <= field::kMaxU; ++f) {
    if (V(values, f) < 0) V(values, f) = 0;
  }
  AtMost(values, field::kTrys, 99);
  AtMost(values, field::kSond, 9999);
  for (int f = field::kMinL; f <= field::kMaxU; ++f) AtMost(values, f, 99);
}

const char* const kMinLMaxL = "<MinL> must be less than or equal to <MaxL>  (please reselect)";
const char* const kMinUMaxU = "<MinU> must be less than or equal to <MaxU>  (please reselect)";
const char* const kMinLMaxU = "<MinL> must be less than or equal to <MaxU>  (please reselect)";

}  // namespace

int LineOfType(std::string_view type) {
  for (int line = kAddLine; line <= kColorLine; ++line) {
    if (type == SetupLineName(line)) return line;
  }
  return 0;
}

int FieldMaxDigits(int line, int f) {
  if (line == kColorLine) return 1;
  switch (f) {
    case field::kPrbs:
      return 3;
    case field::kKey1:
    case field::kKey2:
      return 1;
    case field::kSond:
      return 4;
    case field::kMinL:
    case field::kMaxL:
      return line == kDivideLine ? 1 : 2;
    default:
      return 2;
  }
}

void ForceIntoRange(int line, SetupValues& values) {
  if (line == kColorLine) {
    AtLeastOne(values, field::kSets);
    AtMost(values, field::kSets, 8);
    return;
  }
  KeepWithinDigits(values);
  // Sets must be at least 1 before the Prbs limit below divides by it. Key2, Sond and, except on
  // Divide, the range ends may stay 0.
  for (int f = field::kSets; f <= field::kKey1; ++f) AtLeastOne(values, f);
  if (line == kVarietyLine) AtLeastOne(values, field::kKey2);
  if (line == kDivideLine) {
    for (int f = field::kMinL; f <= field::kMaxU; ++f) AtLeastOne(values, f);
  }
  AtMost(values, field::kSets, 10);
  // Caps sets times problems at 500: with 8 sets, 500 / 8 gives at most 62 problems. Sets has to
  // be capped first, or the quotient could reach 0.
  AtMost(values, field::kPrbs, static_cast<int16_t>(500 / V(values, field::kSets)));
  AtMost(values, field::kTime, 60);
  AtMost(values, field::kKey1, 3);
  AtMost(values, field::kKey2, 4);
  if (line == kDivideLine) {
    AtMost(values, field::kMaxL, 9);
    AtMost(values, field::kMinL, 9);
  }
  if (line != kVarietyLine) V(values, field::kKey2) = 0;
}

RangeCheck CheckRanges(int line, const SetupValues& values) {
  RangeCheck check;
  if (line == kColorLine) return check;
  const int min_l = V(values, field::kMinL), max_l = V(values, field::kMaxL);
  const int min_u = V(values, field::kMinU), max_u = V(values, field::kMaxU);
  if (max_l < min_l) {
    check.first_ok = false;
    check.first_message = kMinLMaxL;
  } else if (max_u < min_u) {
    check.first_ok = false;
    check.first_message = kMinUMaxU;
  }
  // Tested apart from the first check, so both can fail together. MinL 5, MaxL 9, MinU 1, MaxU 3
  // passes the first and fails here.
  if ((line == kSubtractLine || line == kDivideLine) && max_u < min_l) {
    check.second_ok = false;
    check.second_message = kMinLMaxU;
  }
  return check;
}

void ApplyEnterCorrections(int line, SetupValues& values) {
  int16_t& min_l = V(values, field::kMinL);
  int16_t& max_l = V(values, field::kMaxL);
  int16_t& min_u = V(values, field::kMinU);
  int16_t& max_u = V(values, field::kMaxU);
  if (line == kSubtractLine || line == kDivideLine) {
    // MinL 5, MaxL 9, MinU 2, MaxU 7 becomes MinU 5 and MaxL 7. Neither range turns empty as long
    // as MinL <= MaxU.
    if (min_u < min_l) min_u = min_l;
    if (max_u < max_l) max_l = max_u;
  }
  if (line == kMultiplyLine) {
    // MinL 3, MaxL 25, MaxU 9 lowers MaxL to 9; the one-digit test on MinL keeps MaxL from
    // dropping below it.
    if (DigitCount(max_u) < DigitCount(max_l) && DigitCount(min_l) == 1) max_l = 9;
    // MinL 12, MinU 5, MaxU 30 raises MinU to 10, which a two-digit MaxU still covers.
    if (DigitCount(min_u) < DigitCount(min_l) && DigitCount(max_u) == 2) min_u = 10;
  }
}

}  // namespace qd
