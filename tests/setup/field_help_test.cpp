// The field help box as the line editor shows it: F1 or Down opens it, the figures follow the
// typing on the first four fields, Up and the side arrows clear it.
#include <gtest/gtest.h>

#include <string>

#include "setup/setup_editor.h"
#include "support/headless_session.h"

namespace qd {
namespace {

using test::HeadlessSession;

// The key lists in these tests have no <Esc>, so the checks see the screen as it stands when the
// keys run out.
bool RunEditor(HeadlessSession& s) {
  return s.Run([](Context& ctx) {
    ctx.screen().SetMode(ScreenMode::Text);
    ctx.screen().SetColor(1, 7);
    ctx.screen().Clear();
    SetupEditor(ctx);
  });
}

// In code page 437 \x1b, \x18, \x19 and \x1a are the left, up, down and right arrows. The two
// lines differ only in the middle one: up closes an open help, down opens it.
const std::string kHelpKeyLine =
    "   <Esc> - exit     <\x1b\x18\x1a> - move    <0-9> - modify     <Enter> - save changes   ";
const std::string kEditorKeyLine =
    "   <Esc> - exit     <\x1b\x19\x1a> - move    <0-9> - modify     <Enter> - save changes   ";

bool HelpAreaIsBlank(HeadlessSession& s) {
  // The box takes rows 15 to 22 and its shadow row 23.
  for (int row = 15; row <= 23; ++row) {
    if (s.Text(row, 3, 76) != std::string(76, ' ')) return false;
  }
  return true;
}

TEST(FieldHelp, F1OpensTheBoxForSets) {
  HeadlessSession s("<Enter> <F1>");
  RunEditor(s);
  // 218, 191 and 192 are box corners and 219 the full block in code page 437; 65 - 14 + 1 = 52
  // columns.
  EXPECT_EQ(s.CellAt(15, 14).ch, 218) << "box from row 15, column 14";
  EXPECT_EQ(s.CellAt(15, 65).ch, 191) << "52 columns wide";
  EXPECT_EQ(s.CellAt(22, 14).ch, 192) << "down to row 22";
  EXPECT_EQ(s.CellAt(23, 16).ch, 219) << "shadow on row 23";
  EXPECT_EQ(s.Text(16, 28, 23), "[Sets] - number of sets");
  EXPECT_EQ(s.CellAt(16, 28).fg, 1) << "first line blue on cyan";
  EXPECT_EQ(s.Text(18, 37, 6), "1 - 10");
  EXPECT_EQ(s.CellAt(18, 37).fg, 0) << "other lines black on cyan";
  EXPECT_EQ(s.Text(20, 19, 41), " Total = [Sets] x [Prbs] = 10 x 10 = 100 ");
  EXPECT_EQ(s.Row(25), kHelpKeyLine);
}

TEST(FieldHelp, DownOpensItTooAndFiguresFollowTheTyping) {
  HeadlessSession s("<Enter> <Down> 2");
  RunEditor(s);
  // Two characters shorter than with 10 sets, so the centred line starts one column further right,
  // at 20 instead of 19.
  EXPECT_EQ(s.Text(20, 20, 39), " Total = [Sets] x [Prbs] = 2 x 10 = 20 ");
  EXPECT_EQ(s.Row(25), kHelpKeyLine) << "the help key line is shown again with the help";
}

TEST(FieldHelp, TrysHelpFollowsTheTypedTrys) {
  HeadlessSession s("<Enter> <Right> <Right> <F1> 7");
  RunEditor(s);
  EXPECT_EQ(s.Text(20, 25, 30), " 7 trys before answer is given");
  EXPECT_EQ(s.Text(21, 30, 19), "(Key1= 1 or 2 only)");
}

TEST(FieldHelp, KeyLineKeepsTheUpArrowWhileTheHelpStays) {
  // Key1's help is not drawn again after a key, but it stays on the screen.
  HeadlessSession s("<Enter> <Right> <Right> <Right> <Right> <F1> 2");
  RunEditor(s);
  EXPECT_EQ(s.Text(18, 19, 42), "1 - answer after [Trys]                   ");
  EXPECT_EQ(s.Row(25), kHelpKeyLine);
}

TEST(FieldHelp, UpHidesTheHelp) {
  HeadlessSession s("<Enter> <F1> <Up>");
  RunEditor(s);
  EXPECT_TRUE(HelpAreaIsBlank(s)) << s.ScreenText();
  EXPECT_EQ(s.Row(25), kEditorKeyLine);
}

TEST(FieldHelp, MovingToAnotherFieldHidesTheHelp) {
  // The 5 goes into Prbs, a field whose help follows the typing, so this also shows that typing
  // alone does not open the box.
  HeadlessSession s("<Enter> <F1> <Right> 5");
  RunEditor(s);
  EXPECT_TRUE(HelpAreaIsBlank(s)) << "the help is not shown again for the next field";
}

TEST(FieldHelp, HelpAfterEnterWithNothingChangedIsDrawnWithItsBox) {
  // If the editor still took the box for open after Enter cleared the area, the second F1 could
  // bring back the text without its frame.
  HeadlessSession s("<Enter> <F1> <Enter> <F1>");
  RunEditor(s);
  EXPECT_EQ(s.CellAt(15, 14).ch, 218) << "Enter cleared the area, so the box comes back";
  EXPECT_EQ(s.Text(16, 28, 23), "[Sets] - number of sets");
}

TEST(FieldHelp, DivideRangeHelp) {
  // Left wraps from Sets to MaxU, so four Lefts pass MaxU, MinU and MaxL and end on MinL.
  HeadlessSession s("<Down> <Down> <Down> <Enter> <Left> <Left> <Left> <Left> <F1>");
  RunEditor(s);
  EXPECT_EQ(s.Text(16, 37, 6), "[MinL]");
  EXPECT_EQ(s.Text(18, 37, 5), "1 - 9");
  EXPECT_EQ(s.Text(20, 30, 19), "Minimum for divisor");
}

TEST(FieldHelp, ColourLineShowsTheColourList) {
  HeadlessSession s("<Up> <Enter> <F1>");
  RunEditor(s);
  EXPECT_EQ(s.Text(16, 27, 25), "Select color for problems");
  EXPECT_EQ(s.Text(18, 24, 32), "1. dark blue           5. white ");
  EXPECT_EQ(s.Text(21, 24, 32), "4. magenta             8. brown ");
}

}  // namespace
}  // namespace qd
