/*
 * Runs the notice pages with scripted keys in a headless session, then checks the screen left
 * behind and the exit reported. Show does the running for each test. Some expected rows come from
 * a second session that stopped on a known page, so those tests compare screens without repeating
 * the notice text.
 */
#include "menus/notice_pages.h"

#include <gtest/gtest.h>

#include <optional>

#include "menus/viewer_exit.h"
#include "support/headless_session.h"

namespace qd {
namespace {

using test::HeadlessSession;

// Six characters, an arrow glyph (25 points down, 24 up) and a bracket make 8, the width the tests
// read at row 19, column 65.
const std::string kPgDnHint = std::string("PgDn (") + char(25) + ")";
const std::string kPgUpHint = std::string("PgUp (") + char(24) + ")";

std::optional<ViewerExit> Show(HeadlessSession& s) {
  // Stays empty when the keys run out while the page still waits, because the assignment in the
  // lambda is then not reached.
  std::optional<ViewerExit> exit;
  s.Run([&](Context& ctx) { exit = NoticePages(ctx); });
  return exit;
}

TEST(NoticePages, PageOneShowsTheTitleNoticeAddressAndPgDnHint) {
  HeadlessSession s("");
  Show(s);
  EXPECT_EQ(s.Text(4, 6, 65), std::string(26, ' ') + "QUIZ DRILL v1.1" + std::string(24, ' '));
  EXPECT_EQ(s.CellAt(4, 6).fg, 0);
  EXPECT_EQ(s.CellAt(4, 6).bg, 3);
  EXPECT_NE(s.Text(8, 7, 1), " ") << "the notice starts at column 7";
  EXPECT_EQ(s.CellAt(9, 7).fg, 1);
  EXPECT_EQ(s.Text(19, 65, 8), kPgDnHint);
  EXPECT_EQ(s.Text(25, 1, 15), "   <Esc> - exit");
  EXPECT_EQ(s.CellAt(25, 79).bg, 1);
  EXPECT_EQ(s.Text(3, 5, 1), std::string(1, char(218))) << "box at row 3, column 5";
  EXPECT_EQ(s.Text(19, 74, 1), std::string(1, char(217))) << "box ends at row 19, column 74";
}

TEST(NoticePages, PageTwoCoversTheTopAndLeavesTheAddressVisible) {
  HeadlessSession page1("");
  Show(page1);
  HeadlessSession s("<PgDn>");
  Show(s);
  EXPECT_EQ(s.Text(4, 6, 15), " User Feedback:");
  EXPECT_EQ(s.CellAt(6, 7).fg, 1);
  EXPECT_EQ(s.Text(13, 5, 1), std::string(1, char(192))) << "page 2 box ends on row 13";
  for (int row = 16; row <= 18; ++row) EXPECT_EQ(s.Row(row), page1.Row(row)) << "row " << row;
  EXPECT_EQ(s.Text(19, 65, 8), kPgUpHint);
}

TEST(NoticePages, PgUpDrawsPageOneCompleteAgain) {
  HeadlessSession page1("");
  Show(page1);
  // Down turns to page 2 as PgDn does, so PgUp has to restore the rows that page 2 covered.
  HeadlessSession s("<Down> <PgUp>");
  Show(s);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.Row(row), page1.Row(row)) << "row " << row;
}

TEST(NoticePages, KeysLeaveTheWayTheMenuBarMovesBy) {
  const struct {
    const char* keys;
    ViewerExit exit;
  } cases[] = {
      {"<Esc>", ViewerExit::kStay},
      {"<Up>", ViewerExit::kStay},
      {"<Right>", ViewerExit::kRight},
      {"<Left>", ViewerExit::kLeft},
      {"<PgUp> <Esc>", ViewerExit::kStay},  // PgUp on page 1 is ignored
      {"<PgDn> <Esc>", ViewerExit::kStay},
      {"<PgDn> <Right>", ViewerExit::kRight},
      {"<PgDn> <Left>", ViewerExit::kLeft},
      {"<PgDn> <Down> <PgDn> <Up> <Right>", ViewerExit::kRight},  // Down ignored on page 2
  };
  for (const auto& c : cases) {
    HeadlessSession s(c.keys);
    // An empty optional equals no exit value, so a script that leaves the viewer waiting fails
    // here too.
    EXPECT_EQ(Show(s), c.exit) << c.keys;
  }
}

TEST(NoticePages, IgnoredKeysLeaveThePageAsItIs) {
  HeadlessSession page2("<PgDn>");
  Show(page2);
  HeadlessSession s("<PgDn> <Down> <PgDn> x");
  EXPECT_FALSE(Show(s).has_value()) << "the page still waits";
  EXPECT_EQ(s.Text(4, 6, 15), " User Feedback:");
  EXPECT_EQ(s.ScreenText(), page2.ScreenText());
}

}  // namespace
}  // namespace qd
