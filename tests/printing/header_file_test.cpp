/*
 * Pins down the page headers' fixed width: lines are padded or cut to 70 columns, slots without a
 * line get the blank header, and a date placeholder in a chosen slot gives way to the date.
 * CompleteHeaders fills the slots, and ActiveHeaderText then turns one slot into the text to
 * print.
 */
#include "printing/header_file.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace qd {
namespace {

TEST(CompleteHeaders, FillsAShortFileWithBlankHeaders) {
  HeaderSlots slots = CompleteHeaders({"Class 4B", "", "Spelling week"});
  EXPECT_EQ(slots[0], FitHeader("Class 4B"));
  EXPECT_EQ(slots[1], std::string(70, ' ')) << "an empty line is a header of blanks";
  EXPECT_EQ(slots[2].substr(0, 13), "Spelling week");
  for (int i = 3; i < kHeaderSlots; ++i) EXPECT_EQ(slots[i], BlankHeader()) << "slot " << i + 1;
  // The words take 12 columns and 58 blanks bring the slot to 70.
  EXPECT_EQ(BlankHeader(), "Blank header" + std::string(58, ' '));
}

TEST(CompleteHeaders, CutsLongLinesAndKeepsOnlyThirtyOfThem) {
  std::vector<std::string> lines(40, std::string(75, 'x'));
  // Index 29 is the thirtieth line, the last one kept.
  lines[29] = "last kept";
  HeaderSlots slots = CompleteHeaders(lines);
  EXPECT_EQ(slots[0], std::string(70, 'x'));
  EXPECT_EQ(slots[29], FitHeader("last kept"));
}

struct DateCase {
  std::string slot;
  std::string expected;
};

class ActiveHeader : public testing::TestWithParam<DateCase> {};

// The slot goes through FitHeader first because the placeholder is recognised by its column,
// counted in a padded slot.
TEST_P(ActiveHeader, PutsTodaysDateInPlaceOfThePlaceholder) {
  EXPECT_EQ(ActiveHeaderText(FitHeader(GetParam().slot), "03-14-2026"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Placeholders, ActiveHeader,
    testing::Values(
        // At the start: the date, a blank and columns 11..70 (71 characters).
        DateCase{"@DATE----|Name ____", "03-14-2026 " + FitHeader("Name ____").substr(0, 60)},
        // In columns 61..70: the first 60 columns and the date.
        DateCase{std::string(60, '.') + "@DATE----|", std::string(60, '.') + "03-14-2026"},
        // Anywhere else: unchanged.
        DateCase{"Week of @DATE----|", FitHeader("Week of @DATE----|")}),
    test::NumberedCaseName([](const DateCase& c) { return c.slot; }));

}  // namespace
}  // namespace qd
