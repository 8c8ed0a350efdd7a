/*
 * Pins down how numbers turn into text, using tables of a value and the exact string wanted.
 * NumberText gives the bare form, PrintedNumber the same with a blank after it, and FormatUsing
 * fits a rounded number into a field of # signs. The loops name the failing row in their message,
 * so a new case needs only a new row.
 */
#include "console/number_format.h"

#include <gtest/gtest.h>

namespace qd {
namespace {

struct TextCase {
  double value;
  const char* text;
};

// The range is that of single precision: 1e300 comes out as 3.402823E+38, the largest such value.
TEST(NumberTextTest, GivesSignOrBlankThenTheShortestDigits) {
  const TextCase cases[] = {
      {7, " 7"},
      {-5, "-5"},
      {0, " 0"},
      {32767, " 32767"},
      {-32768, "-32768"},
      {85.5, " 85.5"},
      {0.5, " .5"},
      {-0.25, "-.25"},
      {1234567, " 1234567"},
      {1.0 / 3, " .3333333"},
      {12.75, " 12.75"},
      {1e7, " 1E+07"},
      {0.001, " 1E-03"},
      {1e300, " 3.402823E+38"},
      {-1e300, "-3.402823E+38"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << "value " << c.value;
  }
}

TEST(PrintedNumberTest, AddsOneTrailingBlank) {
  EXPECT_EQ(PrintedNumber(7), " 7 ");
  EXPECT_EQ(PrintedNumber(-12), "-12 ");
}

struct UsingCase {
  const char* format;
  double value;
  const char* text;
};

TEST(FormatUsingTest, RightAlignsTheRoundedNumberAndKeepsTheText) {
  const UsingCase cases[] = {
      {"###.#", 100, "100.0"},
      {"###.#", 85.5, " 85.5"},
      {"Score    = ###.# %", 85.5, "Score    =  85.5 %"},
      {"Score    = ###.# %", 0, "Score    =   0.0 %"},
      {"###.#", 66.666, " 66.7"},
      {"###.#", 99.96, "100.0"},
      {"###.#", 12.25, " 12.3"},  // a half rounds up, not to even
      {"###.#", -12.25, "-12.3"},
      {"##", 7, " 7"},
      {"####", 1234, "1234"},
      {"#", 0, "0"},
      {"###", -5, " -5"},
      {"no field", 3, "no field"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatUsing(c.format, c.value), c.text)
        << "format \"" << c.format << "\" value " << c.value;
  }
}

TEST(FormatUsingTest, ShowsANumberTooWideForItsFieldWholeWithAPercentSign) {
  EXPECT_EQ(FormatUsing("##", 123), "%123");
  EXPECT_EQ(FormatUsing("#.#", 12.34), "%12.3");
  // The minus sign needs a place too: -10 takes three and the field has two.
  EXPECT_EQ(FormatUsing("(##)", -10), "(%-10)");
}

}  // namespace
}  // namespace qd
