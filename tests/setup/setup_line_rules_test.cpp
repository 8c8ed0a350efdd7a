// The line editor's rules: field digit counts, forcing into range, range checks and the
// corrections made on Enter.
#include "setup/setup_line_rules.h"

#include <gtest/gtest.h>

#include <cctype>

#include "model/digit_count.h"
#include "support/case_name.h"

namespace qd {
namespace {

using test::CaseName;

// Sets, Prbs, Trys, Time, Key1, Key2, Sond, MinL, MaxL, MinU, MaxU, Unique.
constexpr SetupValues kDefaults = {10, 10, 3, 5, 1, 0, 1234, 0, 9, 0, 9, 100};

// Fields are numbered from 1 while the array is indexed from 0, hence the f - 1 here and in At. An
// f of 0 would wrap to a huge index, so callers must pass 1 or more. The values come in by copy,
// so kDefaults stays as it is and calls can be nested to set several fields.
SetupValues With(SetupValues v, int f, int16_t value) {
  v[static_cast<std::size_t>(f - 1)] = value;
  return v;
}
int16_t At(const SetupValues& v, int f) { return v[static_cast<std::size_t>(f - 1)]; }

TEST(SetupLineOfType, NamesGiveTheirLineAndOthersNone) {
  EXPECT_EQ(LineOfType("Add"), kAddLine);
  EXPECT_EQ(LineOfType("Divide"), kDivideLine);
  EXPECT_EQ(LineOfType("Color"), kColorLine);
  // 0 is free to mean "no such line" because the lines are numbered from 1.
  EXPECT_EQ(LineOfType("divide"), 0) << "names compare exactly";
  const char* const names[] = {"Add", "Subtract", "Multiply", "Divide", "Variety", "Color"};
  // Checks both directions, so name and number must be exact inverses for all six lines. The names
  // array is indexed by line - 1 and has to stay in line order.
  for (int line = kAddLine; line <= kColorLine; ++line) {
    EXPECT_EQ(SetupLineName(line), names[line - 1]) << "line " << line;
    EXPECT_EQ(LineOfType(SetupLineName(line)), line);
  }
}

TEST(SetupFieldDigits, EachFieldTakesItsNumberOfDigits) {
  // Eleven entries, Sets to MaxU, read at f - 1. The loop stays inside both tables only while
  // field::kCount is at most 11; Unique, the twelfth value, has no entry.
  const int add[] = {2, 3, 2, 2, 1, 1, 4, 2, 2, 2, 2};
  // Differs from the Add table only in MinL and MaxL, which take one digit here. That agrees with
  // the forcing case where a Divide MaxL of 12 becomes 9.
  const int divide[] = {2, 3, 2, 2, 1, 1, 4, 1, 1, 2, 2};
  for (int f = 1; f <= field::kCount; ++f) {
    EXPECT_EQ(FieldMaxDigits(kAddLine, f), add[f - 1]) << "Add field " << f;
    EXPECT_EQ(FieldMaxDigits(kDivideLine, f), divide[f - 1]) << "Divide field " << f;
  }
  EXPECT_EQ(FieldMaxDigits(kColorLine, 1), 1);
}

// One forcing example: typed goes into field, and field_shown is the field read back afterwards.
// The two are the same in these cases, but being separate they also allow a case where one field's
// value alters another.
struct ForceCase {
  const char* what;
  int line;
  int field;
  int16_t typed;
  int field_shown;
  int16_t expected;
};

class SetupForcing : public ::testing::TestWithParam<ForceCase> {};

TEST_P(SetupForcing, TypedValueIsForcedIntoRange) {
  const ForceCase& c = GetParam();
  // Only one field departs from the defaults, so a result that depends on a second field rests on
  // kDefaults: Prbs 999 comes down to 50 because Sets is 10 there.
  SetupValues v = With(kDefaults, c.field, c.typed);
  ForceIntoRange(c.line, v);
  EXPECT_EQ(At(v, c.field_shown), c.expected) << c.what;
}

// Besides values that can be typed, the cases cover ones that only a file can bring in, such as
// negatives or a Trys of 120, which has three digits in a two-digit field. Forcing therefore
// cannot rely on the digit limits having been applied. Each description also supplies the test's
// name, so it must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupForcing,
    ::testing::Values(
        ForceCase{"Sets 0 becomes 1", kAddLine, field::kSets, 0, field::kSets, 1},
        ForceCase{"Sets 15 becomes 10", kAddLine, field::kSets, 15, field::kSets, 10},
        ForceCase{"Prbs 999 with Sets 10 is 50", kAddLine, field::kPrbs, 999, field::kPrbs, 50},
        ForceCase{"Trys 0 becomes 1", kAddLine, field::kTrys, 0, field::kTrys, 1},
        ForceCase{"Time 75 becomes 60", kAddLine, field::kTime, 75, field::kTime, 60},
        ForceCase{"Key1 7 becomes 3", kAddLine, field::kKey1, 7, field::kKey1, 3},
        ForceCase{"Key2 stays 0 off Variety", kMultiplyLine, field::kKey2, 3, field::kKey2, 0},
        ForceCase{"Variety Key2 0 becomes 1", kVarietyLine, field::kKey2, 0, field::kKey2, 1},
        ForceCase{"Variety Key2 9 becomes 4", kVarietyLine, field::kKey2, 9, field::kKey2, 4},
        ForceCase{"Add MinL 0 stays 0", kAddLine, field::kMinL, 0, field::kMinL, 0},
        ForceCase{"Divide MinL 0 becomes 1", kDivideLine, field::kMinL, 0, field::kMinL, 1},
        ForceCase{"Divide MaxU 0 becomes 1", kDivideLine, field::kMaxU, 0, field::kMaxU, 1},
        ForceCase{"Divide MaxL 12 becomes 9", kDivideLine, field::kMaxL, 12, field::kMaxL, 9},
        ForceCase{"Sond 0 stays 0", kAddLine, field::kSond, 0, field::kSond, 0},
        ForceCase{"colour 9 becomes 8", kColorLine, field::kSets, 9, field::kSets, 8},
        ForceCase{"colour 0 becomes 1", kColorLine, field::kSets, 0, field::kSets, 1},
        ForceCase{"a negative Trys from the file becomes 1", kAddLine, field::kTrys, -4,
                  field::kTrys, 1},
        ForceCase{"a negative MinL from the file becomes 0", kAddLine, field::kMinL, -4,
                  field::kMinL, 0},
        ForceCase{"Trys 120 from the file becomes 99", kAddLine, field::kTrys, 120, field::kTrys,
                  99},
        ForceCase{"Sond 12345 from the file becomes 9999", kAddLine, field::kSond, 12345,
                  field::kSond, 9999},
        ForceCase{"Add MaxU 150 from the file becomes 99", kAddLine, field::kMaxU, 150,
                  field::kMaxU, 99},
        ForceCase{"Subtract MinL 100 from the file becomes 99", kSubtractLine, field::kMinL, 100,
                  field::kMinL, 99}),
    [](const auto& test_case) { return CaseName(test_case.param.what); });

TEST(SetupForcing, PrbsIsLimitedByTheSetsOfTheSameLine) {
  SetupValues v = With(With(kDefaults, field::kSets, 3), field::kPrbs, 999);
  ForceIntoRange(kAddLine, v);
  // Sets times Prbs may not pass 500, and the division drops the remainder: 500 / 3 gives 166, or
  // 498 problems in all.
  EXPECT_EQ(At(v, field::kPrbs), 166);
  v = With(With(kDefaults, field::kSets, 0), field::kPrbs, 999);
  ForceIntoRange(kAddLine, v);
  EXPECT_EQ(At(v, field::kSets), 1) << "Sets 0 is made 1 before Prbs is divided by it";
  EXPECT_EQ(At(v, field::kPrbs), 500);
}

// Indexes 7 to 10 are fields 8 to 11, the lower pair followed by the upper pair. The other values
// keep their defaults.
SetupValues Ranges(int16_t min_l, int16_t max_l, int16_t min_u, int16_t max_u) {
  SetupValues v = kDefaults;
  v[7] = min_l;
  v[8] = max_l;
  v[9] = min_u;
  v[10] = max_u;
  return v;
}

TEST(SetupRangeCheck, LowerRangeReversedIsTheFirstMessage) {
  // Everything is wrong at once: 7 to 5 and 9 to 2 are both reversed, and MinL 7 is above MaxU 2.
  // The one input thus shows which message wins and that Add skips the cross check.
  const RangeCheck check = CheckRanges(kAddLine, Ranges(7, 5, 9, 2));
  EXPECT_FALSE(check.first_ok);
  EXPECT_EQ(check.first_message, "<MinL> must be less than or equal to <MaxL>  (please reselect)")
      << "the lower range is checked first, the upper one only when the lower is right";
  EXPECT_TRUE(check.second_ok) << "Add does not compare the lower with the upper range";
}

TEST(SetupRangeCheck, UpperRangeReversed) {
  const RangeCheck check = CheckRanges(kMultiplyLine, Ranges(1, 5, 9, 2));
  EXPECT_FALSE(check.first_ok);
  EXPECT_EQ(check.first_message, "<MinU> must be less than or equal to <MaxU>  (please reselect)");
}

TEST(SetupRangeCheck, SubtractAndDivideNeedMinLNotAboveMaxU) {
  for (int line : {kSubtractLine, kDivideLine}) {
    // Both ranges are in order by themselves, so the first check passes. The second fails because
    // the smallest lower number, 7, is above the largest upper one, 5.
    const RangeCheck check = CheckRanges(line, Ranges(7, 9, 0, 5));
    EXPECT_TRUE(check.first_ok);
    EXPECT_FALSE(check.second_ok) << "line " << line;
    EXPECT_EQ(check.second_message,
              "<MinL> must be less than or equal to <MaxU>  (please reselect)");
  }
  EXPECT_TRUE(CheckRanges(kAddLine, Ranges(7, 9, 0, 5)).Ok());
  EXPECT_TRUE(CheckRanges(kSubtractLine, Ranges(5, 9, 0, 5)).Ok()) << "equal is allowed";
}

// Both sets hold all twelve values, but the test compares only the four range fields, so a
// correction that touched another field would go unnoticed here.
struct CorrectionCase {
  const char* what;
  int line;
  SetupValues before;
  SetupValues after;
};

class SetupEnterCorrection : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P(SetupEnterCorrection, RangesAreCorrectedOnEnter) {
  const CorrectionCase& c = GetParam();
  SetupValues v = c.before;
  ApplyEnterCorrections(c.line, v);
  EXPECT_EQ(At(v, field::kMinL), At(c.after, field::kMinL)) << c.what << ": MinL";
  EXPECT_EQ(At(v, field::kMaxL), At(c.after, field::kMaxL)) << c.what << ": MaxL";
  EXPECT_EQ(At(v, field::kMinU), At(c.after, field::kMinU)) << c.what << ": MinU";
  EXPECT_EQ(At(v, field::kMaxU), At(c.after, field::kMaxU)) << c.what << ": MaxU";
}

// Subtract and Divide raise MinU to MinL and lower MaxL to MaxU: 4 to 9 with 2 to 6 becomes 4 to 6
// with 4 to 6. Multiply goes by digit counts instead: MaxL 20 over MaxU 7 drops to 9, the largest
// one-digit number, and MinU 3 under MinL 12 rises to 10, the smallest with two. The last two
// cases hold back where the correction would reverse a range, since a MinL of 10 with MaxL cut to
// 9 would run from 10 to 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupEnterCorrection,
    ::testing::Values(
        CorrectionCase{"Subtract MinU below MinL", kSubtractLine, Ranges(3, 9, 0, 9),
                       Ranges(3, 9, 3, 9)},
        CorrectionCase{"Subtract MaxL above MaxU", kSubtractLine, Ranges(0, 9, 0, 5),
                       Ranges(0, 5, 0, 5)},
        CorrectionCase{"Divide both", kDivideLine, Ranges(4, 9, 2, 6), Ranges(4, 6, 4, 6)},
        CorrectionCase{"Add is left alone", kAddLine, Ranges(3, 9, 0, 5), Ranges(3, 9, 0, 5)},
        CorrectionCase{"Multiply two-digit MaxL over one-digit MaxU", kMultiplyLine,
                       Ranges(5, 20, 0, 7), Ranges(5, 9, 0, 7)},
        CorrectionCase{"Multiply one-digit MinU under two-digit MinL", kMultiplyLine,
                       Ranges(12, 20, 3, 50), Ranges(12, 20, 10, 50)},
        CorrectionCase{"Multiply MaxL kept when MinL has two digits", kMultiplyLine,
                       Ranges(10, 20, 0, 7), Ranges(10, 20, 0, 7)},
        CorrectionCase{"Multiply MinU kept when MaxU has one digit", kMultiplyLine,
                       Ranges(12, 20, 3, 9), Ranges(12, 20, 3, 9)}),
    [](const auto& test_case) { return CaseName(test_case.param.what); });

TEST(SetupDigitCount, CountsDigitsWithoutSign) {
  // Zero still takes one digit, a case that counting by repeated division by 10 until nothing is
  // left would miss.
  EXPECT_EQ(DigitCount(0), 1);
  EXPECT_EQ(DigitCount(9), 1);
  EXPECT_EQ(DigitCount(10), 2);
  EXPECT_EQ(DigitCount(-12), 2);
  EXPECT_EQ(DigitCount(1234), 4);
}

}  // namespace
}  // namespace qd
