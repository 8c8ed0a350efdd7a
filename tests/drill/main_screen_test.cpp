/*
 * Plays key scripts against the main screen without a display and checks the operation it gives
 * back, the choice kept in the context, and the text and pixels left behind. RunMainScreen
 * prepares the context, calls MainScreen inside the session and reports one of three outcomes: an
 * operation, a confirmed end, or a script used up while the screen was still waiting. Tests of the
 * drawing rely on that last outcome, because the screen then stays as it was at the final wait.
 * Screen and context are read after the run has ended, so a script has to stop at the moment that
 * is to be checked.
 */
#include "drill/main_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <variant>

#include "console/key_buffer.h"
#include "program/context.h"
#include "support/case_name.h"
#include "support/headless_session.h"

namespace qd {
namespace {

using test::HeadlessSession;

// What MainScreen gave back (an operation, or nothing when the end was confirmed), if it came
// back at all.
using Returned = std::optional<std::optional<Operation>>;
// MainScreen did not come back: the script was used up while it waited.
const Returned kScriptEnded;
// The outer optional is filled and the inner one is empty. Writing std::nullopt here would empty
// the outer one and make this value equal to kScriptEnded.
const Returned kEndProgram{std::in_place};

// The main screen as the entry loop starts it: fresh state, graphics mode, glyphs loaded.
Returned RunMainScreen(HeadlessSession& s) {
  // Assigned again just when MainScreen returns. If the script runs out first, the assignment
  // below is never reached and this value stands.
  Returned selection = kScriptEnded;
  s.Run([&](Context& ctx) {
    ctx.Reset();
    ctx.screen().SetMode(ScreenMode::Graphics);
    ctx.glyphs.Load();
    selection = MainScreen(ctx);
  });
  return selection;
}

// The row (0 Add .. 4 Variety) the pointer stands on, read from the pixels: inside the pointer's
// bar the fill is colour 11, elsewhere in the pointer panel colour 15. -1 when none or several.
int PointerRow(const HeadlessSession& s) {
  // One point is sampled in each row, at x 200 inside the pointer panel and at y 68, 118, 168, 218
  // and 268. A second match gives -1, so a bar that was not erased after a move fails the test
  // instead of passing as the first row found.
  int found = -1;
  for (int row = 0; row < 5; ++row) {
    if (s.Pixel(200, 73 + 50 * row - 5) == 11) {
      if (found != -1) return -1;
      found = row;
    }
  }
  return found;
}

// The text is 76 characters wide and fills columns 3 to 78, so comparing it whole also finds
// remains of an earlier line. The codes 18 and 19 (hex) are the up and down arrows of the PC
// character set.
const std::string kKeyLine =
    " <Esc> - end       <\x18\x19> - move        <F10> - setup        <Enter> - select ";
// 31 blanks, 14 characters and 31 blanks make 76, which puts the first triangle in column 3 + 31 =
// 34.
const std::string kTitle = std::string(31, ' ') + "\x11 QUIZ DRILL \x10" + std::string(31, ' ');

struct SelectCase {
  const char* keys;
  Operation operation;
};

class MainScreenChoice : public ::testing::TestWithParam<SelectCase> {};

TEST_P(MainScreenChoice, ReturnsTheOperationChosen) {
  HeadlessSession s(GetParam().keys);
  EXPECT_EQ(RunMainScreen(s), GetParam().operation) << "keys: " << GetParam().keys;
  // The return value and the choice in the context are two separate results of one key press and
  // have to agree.
  EXPECT_EQ(s.ctx().selection, MainChoice(GetParam().operation)) << "the choice is kept";
}

// Five rows wrap round, so five times Down is back on Add and Up from Add is Variety. A letter
// chooses at once in either case and wherever the pointer is: after three Downs it stands on
// Divide, yet m gives Multiply. The letter x is no shortcut for Multiply. A second Esc answers the
// exit prompt with no, so Down, Esc, Esc, Down ends on row 2.
INSTANTIATE_TEST_SUITE_P(
    Table, MainScreenChoice,
    ::testing::Values(SelectCase{"<Enter>", Operation::kAdd},
                      SelectCase{"<Down> <Enter>", Operation::kSubtract},
                      SelectCase{"<Down> <Down> <Enter>", Operation::kMultiply},
                      SelectCase{"<Down> <Down> <Down> <Enter>", Operation::kDivide},
                      SelectCase{"<Down> <Down> <Down> <Down> <Enter>", Operation::kVariety},
                      SelectCase{"<Down> <Down> <Down> <Down> <Down> <Enter>",  // wraps
                                 Operation::kAdd},
                      SelectCase{"<Up> <Enter>", Operation::kVariety},  // wraps
                      SelectCase{"<Up> <Up> <Enter>", Operation::kDivide},
                      SelectCase{"a", Operation::kAdd}, SelectCase{"S", Operation::kSubtract},
                      SelectCase{"<Down> <Down> <Down> m", Operation::kMultiply},
                      SelectCase{"d", Operation::kDivide}, SelectCase{"v", Operation::kVariety},
                      SelectCase{"V", Operation::kVariety},
                      // keys that mean nothing here are passed over
                      SelectCase{"7 <Left> <Space> x <F1> <Right> <Enter>", Operation::kAdd},
                      // Esc, then going on: the keys that follow still work
                      SelectCase{"<Down> <Esc> n <Enter>", Operation::kSubtract},
                      SelectCase{"<Down> <Esc> <Esc> <Down> <Enter>", Operation::kMultiply}),
    test::NumberedCaseName([](const SelectCase& c) { return c.keys; }));

TEST(MainScreen, DrawsTitleKeyLineBarsAndPanels) {
  HeadlessSession s;
  // With an empty script the run stops at the first wait for a key, when the screen is fully
  // drawn.
  EXPECT_EQ(RunMainScreen(s), kScriptEnded);
  EXPECT_EQ(s.Text(2, 3, 76), kTitle) << s.ScreenText();
  EXPECT_EQ(s.Text(2, 34, 14), "\x11 QUIZ DRILL \x10");
  EXPECT_EQ(s.Text(24, 3, 76), kKeyLine) << s.ScreenText();
  EXPECT_EQ(s.CellAt(2, 40).fg, 11);
  EXPECT_EQ(s.CellAt(24, 10).fg, 11);
  struct PixelCase {
    int x, y, color;
    const char* what;
  };
  for (const PixelCase& p :
       {PixelCase{6, 9, 1, "title bar"}, PixelCase{320, 340, 1, "bottom bar"},
        PixelCase{10, 100, 1, "left outer bar"}, PixelCase{630, 100, 1, "right outer bar"},
        PixelCase{474, 100, 1, "right inner bar"},
        PixelCase{159, 100, 9, "pointer panel border, left"},
        PixelCase{256, 100, 9, "pointer panel border, right"},
        PixelCase{471, 100, 9, "names panel border, right"},
        PixelCase{300, 33, 9, "names panel border, top"}, PixelCase{170, 300, 15, "pointer panel"},
        PixelCase{460, 300, 11, "names panel"}, PixelCase{100, 40, 0, "background"}}) {
    EXPECT_EQ(s.Pixel(p.x, p.y), p.color) << p.what << " at (" << p.x << ", " << p.y << ")";
  }
  EXPECT_EQ(PointerRow(s), 0) << "the pointer starts on Add";
}

TEST(MainScreen, EachOperationCapitalIsFilledInItsOwnColourOnItsRow) {
  HeadlessSession s;
  RunMainScreen(s);
  const int capital_colors[5] = {12, 13, 9, 14, 10};
  for (int row = 0; row < 5; ++row) {
    int base_y = 79 + 50 * row;
    int count = 0;
    for (int y = base_y - 30; y <= base_y; ++y) {
      for (int x = 260; x < 300; ++x) count += s.Pixel(x, y) == capital_colors[row];
    }
    EXPECT_GT(count, 50) << "the capital of row " << row << " is not filled with colour "
                         << capital_colors[row];
  }
}

struct PointerCase {
  const char* keys;
  int row;
};

class MainScreenPointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(MainScreenPointer, StandsOnTheRowTheKeysMovedItTo) {
  HeadlessSession s(GetParam().keys);
  EXPECT_EQ(RunMainScreen(s), kScriptEnded);
  EXPECT_EQ(PointerRow(s), GetParam().row) << "keys: " << GetParam().keys;
}

// No script ends with Enter: a choice would make MainScreen return, and the first check expects it
// to be still waiting.
INSTANTIATE_TEST_SUITE_P(Table, MainScreenPointer,
                         ::testing::Values(PointerCase{"<Down>", 1},
                                           PointerCase{"<Down> <Down> <Down> <Down> <Down>", 0},
                                           PointerCase{"<Up>", 4}, PointerCase{"<Up> <Up>", 3},
                                           PointerCase{"<Down> <Down> <Esc> n", 2}),
                         test::NumberedCaseName([](const PointerCase& c) { return c.keys; }));

// Screens that must look exactly alike: keys that are ignored, and a prompt answered "go on".
struct SameScreenCase {
  const char* keys;
  const char* reference;
};

class MainScreenUnchanged : public ::testing::TestWithParam<SameScreenCase> {};

TEST_P(MainScreenUnchanged, LooksExactlyAsBefore) {
  HeadlessSession s(GetParam().keys);
  HeadlessSession reference(GetParam().reference);
  RunMainScreen(s);
  RunMainScreen(reference);
  EXPECT_EQ(s.Text(24, 3, 76), kKeyLine) << s.ScreenText();
  EXPECT_EQ(s.Text(2, 3, 76), kTitle);
  EXPECT_EQ(s.ScreenText(), reference.ScreenText());
  // Compared as a plain truth value so that a failure prints the short message and not the whole
  // pixel buffer. The text comparison before it shows readable differences.
  EXPECT_TRUE(s.screen().Pixels() == reference.screen().Pixels())
      << "the pixels differ from the screen after \"" << GetParam().reference << "\"";
}

// In the last case the prompt is open when q, 5 and Down arrive. They are swallowed, so the Down
// does not move the pointer and the screen equals that of an empty script.
INSTANTIATE_TEST_SUITE_P(
    Table, MainScreenUnchanged,
    ::testing::Values(SameScreenCase{"<Down> 7 <Left> <Space> x <F1> <PgDn> <BS>", "<Down>"},
                      SameScreenCase{"<Down> <Esc> N", "<Down>"},
                      SameScreenCase{"<Down> <Esc> <Esc>", "<Down>"},
                      SameScreenCase{"<Esc> q 5 <Down> n", ""}),
    test::NumberedCaseName([](const SameScreenCase& c) { return c.keys; }));

TEST(MainScreen, EscShowsTheExitPromptOnTheKeyLineRow) {
  HeadlessSession s("<Esc>");
  EXPECT_EQ(RunMainScreen(s), kScriptEnded);
  EXPECT_EQ(s.Text(24, 30, 20), "EXIT PROGRAM - Y/N ?") << s.ScreenText();
  // The prompt takes columns 30 to 49, and the blanks on both sides show that the longer key line
  // was erased first.
  EXPECT_EQ(s.Text(24, 3, 27), std::string(27, ' '));
  EXPECT_EQ(s.Text(24, 50, 28), std::string(28, ' '));
  EXPECT_EQ(s.Text(2, 3, 76), kTitle);
}

TEST(MainScreen, EscThenYesEndsTheProgramInTextMode) {
  HeadlessSession s("<Down> <Esc> y");
  EXPECT_EQ(RunMainScreen(s), kEndProgram);
  EXPECT_EQ(s.Mode(), ScreenMode::Text);
}

// The pointer was on row 2 before the menu system and comes back on row 0, so its position is not
// carried over. MainScreen does not return in between: it runs the menu system itself and then
// waits again.
TEST(MainScreen, LeavingTheMenuSystemDrawsTheScreenAnewWithThePointerOnAdd) {
  HeadlessSession s("<Down> <Down> <F10> <Esc>");
  EXPECT_EQ(RunMainScreen(s), kScriptEnded);
  EXPECT_EQ(s.Mode(), ScreenMode::Graphics);
  EXPECT_EQ(PointerRow(s), 0);
  EXPECT_EQ(s.Text(24, 3, 76), kKeyLine) << s.ScreenText();
  EXPECT_TRUE(std::holds_alternative<TextMenuChoice>(s.ctx().selection))
      << "the text menu is the choice kept while the menu system ran";
}

}  // namespace
}  // namespace qd
