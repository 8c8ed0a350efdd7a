#include "drill/entry_loop.h"

#include <gtest/gtest.h>

#include "support/headless_session.h"

namespace qd {
namespace {

using test::HeadlessSession;

// The row (0 Add .. 4 Variety) the pointer stands on: inside its bar the fill is colour 11.
int PointerRow(const HeadlessSession& s) {
  int found = -1;
  for (int row = 0; row < 5; ++row) {
    if (s.Pixel(200, 73 + 50 * row - 5) == 11) found = found == -1 ? row : -2;
  }
  return found;
}

TEST(EntryLoop, TheProgramEndsOnlyAfterYesToTheExitPromptAndLeavesTextMode) {
  HeadlessSession s("<Esc> y");
  EXPECT_TRUE(s.Run(RunProgram)) << "the program did not end:\n" << s.ScreenText();
  EXPECT_EQ(s.Mode(), ScreenMode::Text);
}

TEST(EntryLoop, AfterAQuitDrillThePupilIsBackOnAFreshMainScreenWithThePointerOnAdd) {
  // Given a drill of Multiply, quit at its first prompt
  HeadlessSession s("<Down> <Down> <Enter> <wait 1> <Esc> y <wait 1>");
  EXPECT_FALSE(s.Run(RunProgram));
  // Then the main screen is drawn anew
  EXPECT_EQ(s.Mode(), ScreenMode::Graphics);
  EXPECT_EQ(s.Text(24, 4, 11), "<Esc> - end") << s.ScreenText();
  EXPECT_EQ(PointerRow(s), 0);
  EXPECT_EQ(s.ctx().drill.quiz_mode, QuizMode{})
      << "the drill state is reset before the main screen";
}

}  // namespace
}  // namespace qd
