// The text menu system: title row, bar with wrap-around, pull-downs, and the way back.
#include "menus/text_menu.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "support/case_name.h"
#include "support/headless_session.h"

namespace qd {
namespace {

using test::CaseName;

using test::HeadlessSession;

constexpr int kBarRow = 2;

// The bar title shown selected (light grey on red), or "" when none is.
std::string SelectedTitle(HeadlessSession& s) {
  // Collects the highlighted cells from left to right, so two selected titles would run together
  // and match no expected name. Highlighted blanks are kept as well, so an exact match also shows
  // that the highlight ends with the word.
  std::string title;
  for (int col = 1; col <= 80; ++col) {
    const Cell& cell = s.CellAt(kBarRow, col);
    if (cell.bg == 4 && cell.fg == 7) title += static_cast<char>(cell.ch);
  }
  return title;
}

// The result comes from the session's Run; the Esc test takes true to mean that the menu returned
// by itself.
bool RunMenu(HeadlessSession& s) {
  return s.Run([](Context& ctx) { TextMenu(ctx); });
}

TEST(TextMenu, OpensInTextModeWithTitleBarAndKeyLine) {
  HeadlessSession s;
  RunMenu(s);
  EXPECT_EQ(s.Mode(), ScreenMode::Text);
  // 31 + 15 + 34 fills the 80 columns and puts the title's first letter at column 32.
  EXPECT_EQ(s.Row(1), std::string(31, ' ') + "QUIZ DRILL v1.1" + std::string(34, ' '));
  EXPECT_EQ(s.CellAt(1, 32).fg, 3);
  EXPECT_EQ(s.CellAt(1, 80).bg, 1) << "title row cyan on blue across";
  EXPECT_EQ(s.Row(2), "       Setup       Print       Utilitys       Help       Register" +
                          std::string(15, ' '));
  EXPECT_EQ(s.CellAt(2, 80).bg, 3) << "bar row black on cyan across";
  EXPECT_EQ(SelectedTitle(s), "Setup");
  EXPECT_EQ(s.CellAt(2, 8).bg, 4);
  // The hex escapes are the left, down and right arrow glyphs. Such an escape swallows any hex
  // digits after it; here a backslash or > ends each one, but a letter from a to f in that place
  // would change the character.
  EXPECT_EQ(s.Row(25),
            "   <Esc> - menu           Arrow keys <\x1b\x19\x1a> to move           "
            "<Enter> - select   ");
  EXPECT_EQ(s.CellAt(25, 40).fg, 7);
  EXPECT_EQ(s.CellAt(25, 40).bg, 1);
  EXPECT_EQ(s.CellAt(12, 40).bg, 7) << "the work area is light grey";
}

struct BarCase {
  const char* keys;
  const char* selected;
};

class TextMenuBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(TextMenuBar, ArrowsMoveTheSelectionWithWrapAround) {
  HeadlessSession s(GetParam().keys);
  RunMenu(s);
  EXPECT_EQ(SelectedTitle(s), GetParam().selected) << "after " << GetParam().keys;
}

// There are five titles, so five Rights from Setup come back to Setup, and one Left from it lands
// on Register. The keys also become the test name, and GoogleTest wants names unique within a
// suite, so no two cases may yield the same one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextMenuBar,
    ::testing::Values(
        BarCase{"<Right>", "Print"}, BarCase{"<Right> <Right> <Right> <Right>", "Register"},
        BarCase{"<Right> <Right> <Right> <Right> <Right>", "Setup"}, BarCase{"<Left>", "Register"},
        BarCase{"<Up> x <F1>", "Setup"},  // ignored on the bar
        // Right in a pull-down closes it and moves on without opening the next.
        BarCase{"<Right> <Enter> <Right>", "Utilitys"}, BarCase{"<Right> <Enter> <Left>", "Setup"},
        BarCase{"<Right> <Right> <Down> <Right>", "Help"},
        BarCase{"<Right> <Right> <Down> <Left>", "Print"},
        BarCase{"<Right> <Enter> <Esc>", "Print"},
        // The notice pages tell how they were left, and the bar moves on.
        BarCase{"<Left> <Enter> <Right>", "Setup"}, BarCase{"<Left> <Enter> <Left>", "Help"}),
    [](const auto& test_case) { return CaseName(test_case.param.keys); });

TEST(TextMenu, DownOpensThePrintPullDown) {
  HeadlessSession s("<Right> <Down>");
  RunMenu(s);
  EXPECT_EQ(s.CellAt(3, 14).ch, 218) << "pull-down box at row 3, column 14";
  EXPECT_EQ(s.Text(4, 16, 14), "Addition      ");
  EXPECT_EQ(s.Text(8, 16, 7), "Variety");
  EXPECT_EQ(s.CellAt(4, 16).bg, 4) << "the bar on the first entry";
  // The lower left corner on row 9, under the top on row 3, leaves rows 4 to 8: room for exactly
  // five entries.
  EXPECT_EQ(s.CellAt(9, 14).ch, 192);
}

TEST(TextMenu, UtilitiesPullDownHasItsSeparator) {
  HeadlessSession s("<Right> <Right> <Enter>");
  RunMenu(s);
  EXPECT_EQ(s.CellAt(3, 27).ch, 218);
  EXPECT_EQ(s.Text(4, 29, 7), "Headers");
  EXPECT_EQ(s.Text(5, 29, 7), "Printer");
  // 195 is the tee of a separator line, which takes row 6 and moves the next entry to row 7.
  EXPECT_EQ(s.CellAt(6, 27).ch, 195);
  EXPECT_EQ(s.Text(7, 29, 15), "Install Printer");
}

TEST(TextMenu, LeavingAPullDownClearsTheWorkArea) {
  HeadlessSession s("<Right> <Enter> <Right>");
  RunMenu(s);
  for (int row = 3; row <= 23; ++row) {
    EXPECT_EQ(s.Text(row, 3, 77), std::string(77, ' ')) << "row " << row;
  }
  // The blank text above says nothing about colours; this cell held the red bar.
  EXPECT_EQ(s.CellAt(4, 16).bg, 7);
  EXPECT_EQ(s.Row(25).substr(0, 15), "   <Esc> - menu") << "the bar's key line is back";
}

TEST(TextMenu, LeavingTheNoticePagesClearsTheirArea) {
  HeadlessSession s("<Left> <Enter> <Esc>");
  RunMenu(s);
  for (int row = 3; row <= 23; ++row) {
    EXPECT_EQ(s.Text(row, 4, 76), std::string(76, ' ')) << "row " << row;
  }
  EXPECT_EQ(SelectedTitle(s), "Register");
}

TEST(TextMenu, EscSwitchesToGraphicsAndReturns) {
  HeadlessSession s("<Right> <Esc>");
  EXPECT_TRUE(RunMenu(s)) << "Esc on the bar ends the menu system";
  EXPECT_EQ(s.Mode(), ScreenMode::Graphics);
}

TEST(TextMenu, SetupStaysSelectedAfterTheSetupEditor) {
  HeadlessSession s("<Enter> <Esc>");
  RunMenu(s);
  EXPECT_EQ(SelectedTitle(s), "Setup");
  // Setup is also selected at the start, so the title alone would not prove that the editor ran.
  EXPECT_TRUE(s.FileExists("QUIZDRIL.DAT")) << "the setup editor ran and read the setup";
  EXPECT_EQ(s.Text(6, 5, 3), "   ") << "and cleared its table";
}

}  // namespace
}  // namespace qd
