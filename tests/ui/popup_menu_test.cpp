// The popup menu: hot keys, separator, selection bar and its wrap-around, menu and list mode.
#include "ui/popup_menu.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "support/case_name.h"
#include "support/headless_session.h"

namespace qd {
namespace {

using test::CaseName;

using test::HeadlessSession;

PopupMenuSpec Utilities() {
  PopupMenuSpec menu;
  menu.top = 3;
  menu.left = 27;
  menu.items = {"Headers", "Printer", "-", "Install Printer"};
  return menu;
}

PopupMenuSpec Operations() {
  PopupMenuSpec menu;
  menu.top = 3;
  menu.left = 14;
  menu.items = {"Addition", "Subtraction", "Multiplication", "Division", "Variety"};
  return menu;
}

struct Outcome {
  bool returned = false;
  int result = -1;
  int row = -1;
};

Outcome RunPopup(HeadlessSession& s, const PopupMenuSpec& menu, int start_row = 1) {
  Outcome out;
  out.row = start_row;
  out.returned = s.Run([&](Context& ctx) {
    ctx.screen().SetMode(ScreenMode::Text);
    ctx.screen().SetColor(0, 7);
    ctx.screen().Clear();
    out.result = PopupMenu(ctx, menu, out.row);
  });
  return out;
}

struct KeyCase {
  const char* keys;
  int result;
  int row;  // where the bar ends, the separator row counted
};

class UtilitiesMenuKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(UtilitiesMenuKeys, ResultsCountSelectableItemsOnly) {
  const KeyCase& c = GetParam();
  HeadlessSession s(c.keys);
  const Outcome out = RunPopup(s, Utilities());
  ASSERT_TRUE(out.returned) << "keys " << c.keys << " should end the menu";
  EXPECT_EQ(out.result, c.result) << "keys " << c.keys;
  EXPECT_EQ(out.row, c.row) << "keys " << c.keys;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UtilitiesMenuKeys,
    ::testing::Values(KeyCase{"<Enter>", 1, 1}, KeyCase{"<Down> <Enter>", 2, 2},
                      KeyCase{"<Down> <Down> <Enter>", 3, 4},         // over the separator
                      KeyCase{"<Down> <Down> <Down> <Enter>", 1, 1},  // last wraps to first
                      KeyCase{"<Up> <Enter>", 3, 4},                  // first wraps to last
                      KeyCase{"<Up> <Up> <Enter>", 2, 2},             // up over the separator
                      KeyCase{"i", 3, 4}, KeyCase{"P", 2, 2},
                      KeyCase{"x h", 1, 1},  // other keys are ignored
                      KeyCase{"<Down> <Esc>", popup_result::kEsc, 2},
                      KeyCase{"<Left>", popup_result::kLeft, 1},
                      KeyCase{"<Right>", popup_result::kRight, 1}),
    [](const auto& test_case) { return CaseName(test_case.param.keys); });

TEST(PopupMenu, HotKeyDrawsTheBarOnItsItemBeforeReturning) {
  HeadlessSession s("i");
  RunPopup(s, Utilities());
  // The fourth item row of the box is screen row 7; the bar starts at column 29.
  EXPECT_EQ(s.Text(7, 29, 15), "Install Printer");
  EXPECT_EQ(s.CellAt(7, 29).bg, 4) << "bar background red";
  EXPECT_EQ(s.CellAt(7, 29).fg, 0) << "hot key on the bar in black";
  EXPECT_EQ(s.CellAt(7, 30).fg, 7) << "bar text light grey";
  EXPECT_EQ(s.CellAt(4, 29).bg, 3) << "the first item lost the bar";
  EXPECT_EQ(s.CellAt(4, 29).fg, 4) << "its hot key is red again";
  EXPECT_EQ(s.CellAt(4, 30).fg, 0) << "its text is black";
}

TEST(PopupMenu, BoxAndSeparatorAreDrawnAroundTheItems) {
  HeadlessSession s("");
  RunPopup(s, Utilities());
  // Width = 15 ("Install Printer") + 4 = 19: columns 27..45; height 4 + 1: rows 3..8.
  EXPECT_EQ(s.CellAt(3, 27).ch, 218);
  EXPECT_EQ(s.CellAt(3, 45).ch, 191);
  EXPECT_EQ(s.CellAt(8, 27).ch, 192);
  EXPECT_EQ(s.CellAt(8, 45).ch, 217);
  EXPECT_EQ(s.CellAt(6, 27).ch, 195) << "separator starts with the left tee";
  EXPECT_EQ(s.Text(6, 28, 17), std::string(17, static_cast<char>(196)));
  EXPECT_EQ(s.CellAt(6, 45).ch, 180) << "and ends with the right tee";
  EXPECT_EQ(s.CellAt(6, 27).fg, 1) << "in the frame colour";
  EXPECT_EQ(s.CellAt(4, 46).ch, 219) << "shadow right of the box";
  EXPECT_EQ(s.CellAt(9, 29).ch, 219) << "shadow under the box";
  EXPECT_EQ(s.Text(5, 29, 15), "Printer        ") << "items are padded to the widest";
}

TEST(PopupMenu, MenuModeKeyLine) {
  HeadlessSession s("");
  RunPopup(s, Utilities());
  const std::string arrows = "\x1b\x19\x18\x1a";
  EXPECT_EQ(s.Row(25), "   <Esc> - exit           Arrow keys (" + arrows +
                           ") to move          <Enter> - select   ");
  EXPECT_EQ(s.CellAt(25, 1).fg, 7);
  EXPECT_EQ(s.CellAt(25, 80).bg, 1);
}

TEST(PopupMenu, ListModeIgnoresLeftAndRightAndHasItsOwnKeyLine) {
  PopupMenuSpec menu = Operations();
  menu.mode = PopupMode::List;
  HeadlessSession s("<Left> <Right> <Down> <Enter>");
  const Outcome out = RunPopup(s, menu);
  ASSERT_TRUE(out.returned);
  EXPECT_EQ(out.result, 2);
  EXPECT_EQ(s.Row(25),
            "   <Esc> - exit           Arrow keys (\x19 \x18) to move           "
            "<Enter> - select   ");
}

TEST(PopupMenu, StartsOnTheRowItIsGivenAndReturnsWhereTheBarEnded) {
  HeadlessSession s("<Down> <Enter>");
  const Outcome out = RunPopup(s, Operations(), 4);
  EXPECT_EQ(out.result, 5);
  EXPECT_EQ(out.row, 5);
}

TEST(PopupMenu, CaretMarksTheHotKeyAndIsNotShown) {
  PopupMenuSpec menu;
  menu.top = 2;
  menu.left = 2;
  menu.items = {"Save ^as", "^Save", "Sort"};
  HeadlessSession s("s");
  const Outcome out = RunPopup(s, menu);
  EXPECT_EQ(out.result, 2) << "the first item's hot key is A, so S belongs to \"Save\"";
  EXPECT_EQ(s.Text(3, 4, 7), "Save as");
  EXPECT_EQ(s.CellAt(3, 9).fg, 4) << "the marked letter is red";
  EXPECT_EQ(s.CellAt(3, 4).fg, 0) << "the first letter is not";
}

TEST(PopupMenu, SharedHotKeyChoosesTheFirstItem) {
  PopupMenuSpec menu = Operations();
  menu.items = {"Add", "Subtract", "Sum"};
  HeadlessSession s("s");
  EXPECT_EQ(RunPopup(s, menu).result, 2);
}

TEST(PopupMenu, TitleLongerThanItemsWidensTheBoxAndIsCentred) {
  PopupMenuSpec menu;
  menu.top = 5;
  menu.left = 10;
  menu.title = "Select Printer";  // 14 characters
  menu.items = {"One", "Two"};
  HeadlessSession s("");
  RunPopup(s, menu);
  EXPECT_EQ(s.CellAt(5, 10 + 18 - 1).ch, 191) << "box is title + 4 = 18 columns wide";
  EXPECT_EQ(s.Text(5, 12, 14), "Select Printer") << "title at left + (18 - 14) / 2";
  EXPECT_EQ(s.CellAt(5, 12).fg, 1);
}

TEST(PopupMenu, ItemListEndsAtTheFirstEmptyItem) {
  PopupMenuSpec menu = Operations();
  menu.items = {"Addition", "Subtraction", "", "Division"};
  HeadlessSession s("<Up> <Enter>");
  EXPECT_EQ(RunPopup(s, menu).result, 2) << "Up from the first wraps to the last listed";
  EXPECT_EQ(s.CellAt(6, 14).ch, 192) << "two items: box bottom on row 3 + 3";
}

}  // namespace
}  // namespace qd
