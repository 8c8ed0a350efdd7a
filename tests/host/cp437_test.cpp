/*
 * Checks the mapping between code page 437 and Unicode in both directions, for the screen and for
 * paper. One test walks the whole table for characters used twice and for the way back, and
 * another pins chosen symbols. The last compares printed output with the screen's.
 */
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace qd {
namespace {

TEST(Cp437, EveryCodeShowsAsItsOwnCharacterAndMapsBack) {
  std::set<char32_t> seen;
  // Code 0 is left out because it shows as a blank, just as code 32 does, and so could not pass
  // the uniqueness check.
  for (int code = 1; code < 256; ++code) {
    char32_t c = Cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(seen.insert(c).second) << "code " << code << " shares its character";
    EXPECT_EQ(UnicodeToCp437(c), code) << "code " << code;
  }
}

TEST(Cp437, TheProgramsOwnSymbolsShowAsThePcDrewThem) {
  struct Case {
    uint8_t code;
    char32_t shown;
  };
  for (Case c : {Case{0, U' '}, Case{16, U'\u25BA'}, Case{17, U'\u25C4'}, Case{24, U'\u2191'},
                 Case{25, U'\u2193'}, Case{26, U'\u2192'}, Case{27, U'\u2190'},
                 Case{176, U'\u2591'}, Case{196, U'\u2500'}, Case{205, U'\u2550'},
                 Case{219, U'\u2588'}, Case{'A', U'A'}, Case{127, U'\u2302'}}) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.shown) << "code " << int(c.code);
  }
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
}

TEST(Cp437, APrinterPrintsTheUpperHalfAsTheScreenShowsItAndTheLowerAsItIs) {
  for (int code = 128; code < 256; ++code) {
    const auto c = static_cast<uint8_t>(code);
    EXPECT_EQ(PrintedUtf8(c), Cp437ToUtf8(std::string(1, static_cast<char>(c)))) << "code " << code;
  }
  EXPECT_EQ(PrintedUtf8('A'), "A");
  // The screen shows 127 as U+2302, so the lower half cannot simply go through the screen's table.
  EXPECT_EQ(PrintedUtf8(127), "\x7f") << "no house symbol on paper";
  EXPECT_EQ(PrintedUtf8(0xC9), "\u2554") << "a double box corner";
  EXPECT_EQ(PrintedUtf8(0xB0), "\u2591") << "the light shade";
}

}  // namespace
}  // namespace qd
