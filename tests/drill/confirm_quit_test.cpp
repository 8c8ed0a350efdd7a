/*
 * Checks the quit prompt by running ConfirmQuit in a headless session with scripted keys, then
 * reading the answer and the text left on the screen. For the drill screens, row 2 is first filled
 * with marks, so the tests can tell the columns the prompt clears from those it must leave alone.
 * A script that ends while the prompt still waits makes Run return false, which is how the tests
 * tell an ignored key from an answer.
 */
#include "drill/confirm_quit.h"

#include <gtest/gtest.h>

#include "drill/main_screen.h"
#include "support/case_name.h"
#include "support/headless_session.h"

namespace qd {
namespace {

using test::HeadlessSession;

// A drill screen's message row filled with marks, so that what ConfirmQuit prints and clears shows.
void FillRowTwo(Context& ctx) {
  // The mode is set before anything is printed, and the 80 marks cover the whole row, so a change
  // in any column shows.
  ctx.screen().SetMode(ScreenMode::Graphics);
  ctx.screen().SetColor(15, 0);
  ctx.screen().Locate(2, 1);
  ctx.screen().Print(std::string(80, '#'));
}

struct KeyLineCase {
  KeyLineContext context;
  // Columns count from 1, and an empty list means the row stays blank between the marks after
  // going on.
  std::vector<std::pair<int, std::string>> pieces;  // column, text
};

std::string RowAfterGoOn(const KeyLineCase& c) {
  // 13 marks, 41 blanks and 26 marks make 80 columns, so the prompt owns columns 14 to 54.
  std::string row = std::string(13, '#') + std::string(41, ' ') + std::string(26, '#');
  // Column 15 is index 14 in the string. Replacing as many characters as the text holds keeps the
  // row 80 wide, so the marks on the right don't shift.
  for (const auto& [column, text] : c.pieces) row.replace(column - 1, text.size(), text);
  return row;
}

class ConfirmQuitKeyLines : public ::testing::TestWithParam<KeyLineCase> {};

TEST_P(ConfirmQuitKeyLines, GoingOnPutsBackTheCallersKeyLine) {
  HeadlessSession s("n");
  QuitAnswer result{};
  // ASSERT_TRUE stops the test if the prompt never returned, as result would then hold just its
  // initial value.
  ASSERT_TRUE(s.Run([&](Context& ctx) {
    FillRowTwo(ctx);
    result = ConfirmQuit(ctx, GetParam().context);
  }));
  EXPECT_EQ(result, QuitAnswer::kGoOn);
  EXPECT_EQ(s.Row(2), RowAfterGoOn(GetParam()))
      << "context " << static_cast<int>(GetParam().context);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConfirmQuitKeyLines,
    ::testing::Values(
        KeyLineCase{KeyLineContext::AnswerEntry, {}},
        KeyLineCase{KeyLineContext::AfterCorrectAnswer, {{15, "<Spacebar>-continue"}}},
        KeyLineCase{KeyLineContext::BeforeTotals, {{15, "<Spacebar> - Totals"}}},
        KeyLineCase{KeyLineContext::Pause, {{15, "PAUSED - Any key to continue"}}},
        KeyLineCase{KeyLineContext::DrillSummary, {{23, "PRESS ANY KEY TO BEGIN"}}},
        KeyLineCase{KeyLineContext::EndWithMissed,
                    {{15, "<Spacebar>-continue"}, {37, "<P>-print missed"}}},
        KeyLineCase{KeyLineContext::RetestOffer, {{17, "<Spacebar> - retest missed problems"}}},
        KeyLineCase{KeyLineContext::LastResultsMissed,
                    {{15, "<Spacebar>-continue"}, {37, "<P>-print results"}}}),
    test::NumberedCaseName([](const KeyLineCase& c) {
      // The last piece names the case, since two contexts share the same first piece; the empty
      // list needs its own name because back() on an empty vector is undefined.
      return c.pieces.empty() ? std::string("no key line") : c.pieces.back().second;
    }));

TEST(ConfirmQuit, DrillScreensAskOnTheMessageRow) {
  HeadlessSession s;
  // With no keys in the script the prompt stays on the screen, so its own text can be read.
  EXPECT_FALSE(s.Run([](Context& ctx) {
    FillRowTwo(ctx);
    static_cast<void>(ConfirmQuit(ctx, KeyLineContext::DrillSummary));
  })) << "with no key the prompt waits until the script ends";
  std::string expected = std::string(13, '#') + std::string(41, ' ') + std::string(26, '#');
  // Index 27 is column 28, and the 12 characters of the prompt end at column 39.
  expected.replace(27, 12, "QUIT - Y/N ?");
  EXPECT_EQ(s.Row(2), expected);
}

struct AnswerCase {
  const char* keys;
  QuitAnswer result;
};

class ConfirmQuitAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ConfirmQuitAnswers, OnlyYesQuitsAndOtherKeysAreIgnored) {
  // In the cases with several keys, the ones before the last must neither answer nor end the
  // prompt; if one did, a wrong result would show where the last key is y.
  HeadlessSession s(GetParam().keys);
  QuitAnswer result{};
  ASSERT_TRUE(s.Run([&](Context& ctx) {
    FillRowTwo(ctx);
    result = ConfirmQuit(ctx, KeyLineContext::Pause);
  })) << "the prompt was still waiting after \""
      << GetParam().keys << "\"";
  EXPECT_EQ(result, GetParam().result) << "keys: " << GetParam().keys;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConfirmQuitAnswers,
    ::testing::Values(AnswerCase{"y", QuitAnswer::kQuit}, AnswerCase{"Y", QuitAnswer::kQuit},
                      AnswerCase{"N", QuitAnswer::kGoOn}, AnswerCase{"<Esc>", QuitAnswer::kGoOn},
                      AnswerCase{"q <Enter> <Up> <Space> 1 y", QuitAnswer::kQuit},
                      AnswerCase{"x <F10> n", QuitAnswer::kGoOn}),
    test::NumberedCaseName([](const AnswerCase& c) { return c.keys; }));

TEST(ConfirmQuit, QuittingFromADrillScreenLeavesTheMessageRowBlank) {
  HeadlessSession s("y");
  ASSERT_TRUE(s.Run([](Context& ctx) {
    FillRowTwo(ctx);
    // This context has a key line of two pieces, so a blank row shows that quitting puts neither
    // of them back.
    EXPECT_EQ(ConfirmQuit(ctx, KeyLineContext::EndWithMissed), QuitAnswer::kQuit);
  }));
  EXPECT_EQ(s.Row(2), std::string(13, '#') + std::string(41, ' ') + std::string(26, '#'));
}

TEST(ConfirmQuit, MainScreenGoOnRewritesItsKeyLine) {
  HeadlessSession s("<Esc>");
  ASSERT_TRUE(s.Run([](Context& ctx) {
    ctx.screen().SetMode(ScreenMode::Graphics);
    // The main screen's key line is on row 24, so this test needs no marks on row 2 and sets up
    // its own mode and colours.
    ctx.screen().SetColor(11, 1);
    EXPECT_EQ(ConfirmQuit(ctx, KeyLineContext::MainScreen), QuitAnswer::kGoOn);
  }));
  EXPECT_EQ(s.Text(24, 3, 76),
            " <Esc> - end       <\x18\x19> - move        <F10> - setup        <Enter> - select ");
}

}  // namespace
}  // namespace qd
