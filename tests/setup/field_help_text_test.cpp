// The texts of the setup field help and the columns they are centred at.
#include <gtest/gtest.h>

#include "setup/field_help.h"
#include "setup/setup_line_rules.h"

namespace qd {
namespace {

// In screen order: Sets, Prbs, Trys, Time, Key1, Key2, Sond, MinL, MaxL, MinU, MaxU, Unique. The
// last is 10 x 10 = 100 pairs of 0 to 9.
constexpr SetupValues kDefaults = {10, 10, 3, 5, 1, 0, 1234, 0, 9, 0, 9, 100};

SetupValues WithSets(int16_t sets) {
  SetupValues v = kDefaults;
  v[0] = sets;
  return v;
}

TEST(FieldHelpText, SetsShowsItsRangeAndTotal) {
  const auto lines = FieldHelpLines(field::kSets, kAddLine, kDefaults);
  EXPECT_EQ(lines[0], "[Sets] - number of sets");
  // The expected columns fit (80 - length) / 2 rounded down: 23 characters give 28, 6 give 37 and
  // 41 give 19.
  EXPECT_EQ(FieldHelpColumn(lines[0]), 28);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "1 - 10");
  EXPECT_EQ(FieldHelpColumn(lines[2]), 37);
  EXPECT_EQ(lines[4], " Total = [Sets] x [Prbs] = 10 x 10 = 100 ");
  EXPECT_EQ(lines[4].size(), 41u);
  EXPECT_EQ(FieldHelpColumn(lines[4]), 19);
}

TEST(FieldHelpText, TotalFollowsTypedSets) {
  EXPECT_EQ(FieldHelpLines(field::kSets, kAddLine, WithSets(2))[4],
            " Total = [Sets] x [Prbs] = 2 x 10 = 20 ");
}

TEST(FieldHelpText, PrbsRangeFollowsSetsAndTotalIsPadded) {
  EXPECT_EQ(FieldHelpLines(field::kPrbs, kAddLine, kDefaults)[2], "1 - 50");
  // The limits fit 500 / Sets rounded down: 500 / 10 = 50 and 500 / 3 = 166.
  EXPECT_EQ(FieldHelpLines(field::kPrbs, kAddLine, WithSets(3))[2], "1 - 166");
  // Two blanks at each end, one more than in the Sets help for the same total.
  EXPECT_EQ(FieldHelpLines(field::kPrbs, kAddLine, kDefaults)[4],
            "  Total = [Sets] x [Prbs] = 10 x 10 = 100  ");
}

TEST(FieldHelpText, TrysAndTimeShowTheTypedFigure) {
  const auto trys = FieldHelpLines(field::kTrys, kAddLine, kDefaults);
  EXPECT_EQ(trys[4], " 3 trys before answer is given");
  EXPECT_EQ(FieldHelpColumn(trys[4]), 25);
  EXPECT_EQ(trys[5], "(Key1= 1 or 2 only)");
  const auto time = FieldHelpLines(field::kTime, kAddLine, kDefaults);
  EXPECT_EQ(time[4], " 5 seconds until answer is given");
  EXPECT_EQ(time[5], "(Key1= 2 only)");
}

TEST(FieldHelpText, RangeWordsDependOnTheLine) {
  const auto divide_min_l = FieldHelpLines(field::kMinL, kDivideLine, kDefaults);
  EXPECT_EQ(divide_min_l[0], "[MinL]");
  // A divisor starts at 1, as nothing can be divided by 0, although MinL in kDefaults is 0: the
  // range comes from the line, not from that value.
  EXPECT_EQ(divide_min_l[2], "1 - 9");
  EXPECT_EQ(divide_min_l[4], "Minimum for divisor");
  const auto add_max_u = FieldHelpLines(field::kMaxU, kAddLine, kDefaults);
  EXPECT_EQ(add_max_u[2], "0 - 99");
  EXPECT_EQ(add_max_u[4], "Maximum for top number");
  EXPECT_EQ(FieldHelpLines(field::kMinU, kDivideLine, kDefaults)[4], "Minimum for dividend");
  EXPECT_EQ(FieldHelpLines(field::kMaxL, kSubtractLine, kDefaults)[4], "Maximum for bottom number");
}

TEST(FieldHelpText, ListsAreCentredAsOneBlock) {
  const auto key2 = FieldHelpLines(field::kKey2, kVarietyLine, kDefaults);
  // Centring goes by length, so trailing blanks that make the lines equally long keep the list
  // flush; trimmed lines would start at different columns.
  for (int k = 2; k < 6; ++k) {
    EXPECT_EQ(FieldHelpColumn(key2[static_cast<std::size_t>(k)]), FieldHelpColumn(key2[5]))
        << "Key2 help line " << k + 1 << " keeps its trailing blanks";
  }
  const auto sond = FieldHelpLines(field::kSond, kAddLine, kDefaults);
  EXPECT_EQ(sond[1], "0. all off           ");
  EXPECT_EQ(sond[5], "4. 100% right tune   ");
}

TEST(FieldHelpText, ColourLineShowsTheColourListWhateverTheField) {
  // The colour line has a single value, so its help must not depend on which field number is
  // passed in.
  for (int f : {field::kSets, field::kSond, field::kMaxU}) {
    const auto lines = FieldHelpLines(f, kColorLine, kDefaults);
    EXPECT_EQ(lines[0], "Select color for problems") << "field " << f;
    EXPECT_EQ(lines[2], "1. dark blue           5. white ");
    EXPECT_EQ(lines[5], "4. magenta             8. brown ");
    EXPECT_EQ(FieldHelpColumn(lines[2]), 24);
  }
}

}  // namespace
}  // namespace qd
