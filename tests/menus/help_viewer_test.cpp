#include "menus/help_viewer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "help_builder.h"
#include "menus/viewer_exit.h"
#include "support/file_bytes.h"
#include "support/headless_session.h"

namespace qd {
namespace {

using test::HeadlessSession;

TEST(HelpIndexLine, TopicNumberTakesTwoCharactersOnlyWhenTheyMakeANumberAboveNine) {
  const struct {
    const char* line;
    int topic;
    const char* text;
  } cases[] = {
      {"12^Printing", 12, "^Printing"},
      {"7Setup", 7, "Setup"},
      {"3About", 3, "About"},  // "3A" is 3, not above 9
      {"09Zero", 0, "9Zero"},  // "09" is 9: one character
      {"1", 1, ""},
  };
  for (const auto& c : cases) {
    HelpIndexEntry e = ParseHelpIndexLine(c.line);
    EXPECT_EQ(e.topic, c.topic) << c.line;
    EXPECT_EQ(e.text, c.text) << c.line;
  }
}

// A help file of `pages` pages whose page t starts with "Page t" and ends with "end of t".
std::string SmallHelpFile(int pages) {
  std::vector<help::HelpPage> source;
  for (int t = 1; t <= pages; ++t) {
    source.push_back({"Topic " + std::string(1, char('A' + t - 1)),
                      {"Page " + std::to_string(t), "@14Note", "end of " + std::to_string(t)},
                      1});
  }
  return help::BuildHelpFile(source);
}

// Replaces the page count on the first line of a built help file, keeping page 1 in its place
// by taking the difference out of the index's closing line of stars.
std::string WithPageCount(std::string file, const std::string& count) {
  std::size_t old_length = file.find("\r\n");
  std::size_t stars = file.find("\r\n*") + 2;
  long grow = static_cast<long>(count.size()) - static_cast<long>(old_length);
  if (grow > 0) file.erase(stars, grow);
  if (grow < 0) file.insert(stars, -grow, '*');
  return count + file.substr(old_length);
}

class HelpViewerTest : public ::testing::Test {
 protected:
  // Runs the viewer over `file` with `keys`; returns its exit, or none when it still waits.
  std::optional<ViewerExit> View(const std::string& file, const std::string& keys) {
    session_.reset();  // its temporary directory goes before the next one is made
    session_.reset();
    session_ = std::make_unique<HeadlessSession>(keys);
    if (!file.empty()) session_->WriteFile("QUIZDRIL.HLP", file);
    std::optional<ViewerExit> exit;
    session_->Run([&](Context& ctx) { exit = HelpViewer(ctx); });
    return exit;
  }
  HeadlessSession& s() { return *session_; }
  std::string PageCounter() { return s().Text(22, 6, 8); }

  std::unique_ptr<HeadlessSession> session_;
};

TEST_F(HelpViewerTest, IndexListsTheTopicsAndEnterOpensThePage) {
  View(SmallHelpFile(3), "");
  EXPECT_EQ(s().Text(5, 27, 1), std::string(1, char(218))) << "the index box at row 5, column 27";
  EXPECT_EQ(s().Text(7, 29, 7), "Topic B") << s().ScreenText();
  EXPECT_FALSE(View(SmallHelpFile(3), "<Down> <Enter>").has_value()) << "the page still waits";
  EXPECT_EQ(s().Text(4, 5, 6), "Page 2") << s().ScreenText();
  EXPECT_EQ(PageCounter(), " 2 of 3 ");
  EXPECT_EQ(s().Text(22, 70, 4), std::string(" ") + char(25) + char(24) + " ");
  EXPECT_EQ(s().Text(25, 4, 12), "<Esc> - exit");
}

TEST_F(HelpViewerTest, ColouredLineUsesItsDigitsAndLosesThem) {
  View(SmallHelpFile(1), "<Enter>");
  EXPECT_EQ(s().Text(5, 5, 4), "Note");
  EXPECT_EQ(s().CellAt(5, 5).fg, 1);
  EXPECT_EQ(s().CellAt(5, 5).bg, 4);
  EXPECT_EQ(s().CellAt(4, 5).fg, 0);
  EXPECT_EQ(s().CellAt(4, 5).bg, 3);
}

TEST_F(HelpViewerTest, PagingForwardWrapsAfterTheLastPageAndBackGoesOnePage) {
  View(SmallHelpFile(3), "<Enter> <PgDn> <Down>");
  EXPECT_EQ(s().Text(4, 5, 6), "Page 3");
  EXPECT_EQ(PageCounter(), " 3 of 3 ");
  View(SmallHelpFile(3), "<Enter> <PgDn> <Down> <Down>");
  EXPECT_EQ(s().Text(4, 5, 6), "Page 1");
  EXPECT_EQ(PageCounter(), " 1 of 3 ");
  View(SmallHelpFile(3), "<Enter> <PgDn> <Down> <Up>");
  EXPECT_EQ(s().Text(4, 5, 6), "Page 2");
  EXPECT_EQ(PageCounter(), " 2 of 3 ");
}

TEST_F(HelpViewerTest, ExitsReportHowTheViewerWasLeft) {
  const struct {
    const char* keys;
    ViewerExit exit;
  } cases[] = {
      {"<Esc>", ViewerExit::kStay},
      {"<Right>", ViewerExit::kRight},
      {"<Left>", ViewerExit::kLeft},
      {"<Enter> <Up>", ViewerExit::kStay},    // Up on page 1 leaves
      {"<Enter> <PgUp>", ViewerExit::kStay},  // so does PgUp
      {"<Enter> <Esc> <Esc>", ViewerExit::kStay},
  };
  for (const auto& c : cases) EXPECT_EQ(View(SmallHelpFile(2), c.keys), c.exit) << c.keys;
}

TEST_F(HelpViewerTest, EscOnAPageGoesBackToTheIndexOnTheLastEntryChosen) {
  View(SmallHelpFile(3), "<Down> <Down> <Enter> <Esc>");
  // The bar (light grey on red) stands on the third entry, row 5 + 3.
  EXPECT_EQ(s().Text(8, 29, 7), "Topic C");
  EXPECT_EQ(s().CellAt(8, 29).bg, 4);
  EXPECT_EQ(s().Text(4, 5, 6), "      ") << "the page area is cleared";
}

TEST_F(HelpViewerTest, ALineOfOneBlankEndsThePageAndTheNumberFollowsTheLinesShown) {
  std::string file = SmallHelpFile(3);
  // Page 2's fourth line becomes a single blank; its text moves onto line 5, so the page keeps
  // its size. The page shows three lines, and its number is 18 + 3 lines over 18: 1.
  std::size_t line4 = kHelpFirstPageOffset + kHelpPageBytes;
  for (int i = 0; i < 3; ++i) line4 = file.find("\r\n", line4) + 2;
  std::size_t end4 = file.find("\r\n", line4);
  std::string moved(end4 - line4 - 1, 'x');
  file.replace(line4, end4 - line4, " ");
  file.insert(line4 + 3, moved);
  View(file, "<Down> <Enter>");
  EXPECT_EQ(s().Text(4, 5, 6), "Page 2");
  EXPECT_EQ(s().Text(7, 5, 3), "   ") << "nothing after the one-blank line is shown";
  EXPECT_EQ(PageCounter().substr(0, 7), " 1 of 3");
}

TEST_F(HelpViewerTest, PagingBackAfterARepeatedReadShowsTheKeyLineAgain) {
  // Given a read of the next page that failed and was repeated, leaving "PLEASE WAIT" on row 25
  View(SmallHelpFile(3), "<Enter> <disk-fault 71> <Down> <disk-ok> x");
  ASSERT_EQ(s().Text(25, 35, 11), "PLEASE WAIT") << s().ScreenText();
  // When the teacher pages back
  View(SmallHelpFile(3), "<Enter> <disk-fault 71> <Down> <disk-ok> x <Up>");
  // Then page 1 stands under the page's own key line
  EXPECT_EQ(s().Text(4, 5, 6), "Page 1") << s().ScreenText();
  EXPECT_EQ(s().Row(25), "   <Esc> - exit" + std::string(65, ' ')) << s().ScreenText();
  EXPECT_EQ(s().CellAt(25, 4).bg, 1) << "light grey on blue, not the blue-on-cyan bar";
}

TEST_F(HelpViewerTest, MissingFileOffersARepeatAndEscLeaves) {
  EXPECT_EQ(View("", "<Esc>"), ViewerExit::kStay);
  View("", "");
  EXPECT_EQ(s().Text(25, 19, 16), " FILE NOT FOUND ") << s().ScreenText();
}

TEST_F(HelpViewerTest, RepeatAfterTheFileAppearsOpensTheIndex) {
  session_.reset();
  session_ = std::make_unique<HeadlessSession>("x");
  std::optional<ViewerExit> exit;
  s().Run([&](Context& ctx) {
    // The file appears while the error screen waits; the key repeats the open.
    s().WriteFile("QUIZDRIL.HLP", SmallHelpFile(1));
    exit = HelpViewer(ctx);
  });
  EXPECT_FALSE(exit.has_value()) << "the index still waits";
  EXPECT_EQ(s().Text(6, 29, 7), "Topic A") << s().ScreenText();
}

TEST_F(HelpViewerTest, EmptyFileShowsHelpFileEmptyWithItsNumberAndOnlyEscLeaves) {
  session_.reset();
  session_ = std::make_unique<HeadlessSession>("");
  s().WriteFile("QUIZDRIL.HLP", "");
  s().Run([](Context& ctx) { HelpViewer(ctx); });
  EXPECT_EQ(s().Text(25, 22, 23), " HELP FILE EMPTY  # 99 ") << s().ScreenText();
  session_.reset();
  session_ = std::make_unique<HeadlessSession>("x <Enter> <Esc>");
  s().WriteFile("QUIZDRIL.HLP", "");
  std::optional<ViewerExit> exit;
  s().Run([&](Context& ctx) { exit = HelpViewer(ctx); });
  EXPECT_EQ(exit, ViewerExit::kStay);
}

TEST_F(HelpViewerTest, OddPageCountsStillPageWithinTheFile) {
  for (const char* count : {"0", "-5", "1e9", "text", "2.6"}) {
    View(WithPageCount(SmallHelpFile(3), count), "<Enter> <Down> <Down> <Down>");
    EXPECT_EQ(s().Text(4, 5, 6), "Page 1") << "count " << count << "\n" << s().ScreenText();
    EXPECT_EQ(PageCounter(), " 1 of 3 ") << "count " << count;
  }
}

TEST_F(HelpViewerTest, TopicBeyondThePagesAndATruncatedFileShowWhatThereIs) {
  std::string file = SmallHelpFile(2);
  std::string beyond = file;
  beyond.replace(beyond.find("\r\n1Topic") + 2, 1, "9");  // entry 1 now names page 9
  EXPECT_EQ(View(beyond, "<Enter> <Esc> <Esc>"), ViewerExit::kStay);
  std::string truncated = file.substr(0, kHelpFirstPageOffset + kHelpPageBytes + 20);
  View(truncated, "<Enter> <Down>");
  EXPECT_EQ(s().Text(4, 5, 6), "Page 2") << s().ScreenText();
}

TEST_F(HelpViewerTest, MoreThanTwentyOneIndexEntriesAreCutOff) {
  std::string file = SmallHelpFile(1);
  std::string extra;
  for (int i = 0; i < 30; ++i) extra += "1Extra entry\r\n";
  std::size_t index_end = file.find("\r\n*") + 2;
  file.insert(index_end, extra);
  EXPECT_EQ(View(file, "<Esc>"), ViewerExit::kStay);
  View(file, "");
  EXPECT_EQ(s().Text(20, 29, 11), "Extra entry") << s().ScreenText();
  EXPECT_EQ(s().Text(21, 27, 1), std::string(1, char(192))) << "the box holds the first 15";
}

TEST_F(HelpViewerTest, ASeparatorInTheIndexIsPassedOverAndTheLineOfStarsEndsTheIndex) {
  std::string file = SmallHelpFile(3);
  // (the stars give up the separator's room, so that the pages keep their places)
  const std::string separator = "1--------\r\n";
  file.erase(file.find("\r\n*") + 2, separator.size());
  file.insert(file.find("2Topic B"), separator);
  View(file, "");
  EXPECT_EQ(s().Text(8, 29, 7), "Topic B") << s().ScreenText();
  EXPECT_EQ(s().Text(9, 29, 7), "Topic C");
  EXPECT_EQ(s().Text(10, 27, 1), std::string(1, char(192))) << "no entry after the stars";
  // Down steps over the separator, and the second entry that can be chosen opens page 2
  View(file, "<Down> <Enter>");
  EXPECT_EQ(s().Text(4, 5, 6), "Page 2") << s().ScreenText();
  EXPECT_EQ(PageCounter(), " 2 of 3 ");
}

TEST(ShippedHelp, EveryIndexEntryOpensItsPageAndPagingForwardLandsOnEachFirstLine) {
  std::string file = test::ReadFile(QD_HELP_FILE);
  int pages = std::stoi(file.substr(0, file.find("\r\n")));
  for (int t = 1; t <= pages; ++t) {
    // Down moves the index bar t - 1 rows; Enter opens the page.
    std::string script;
    for (int i = 1; i < t; ++i) script += "<Down> ";
    script += "<Enter>";
    HeadlessSession s(script);
    s.WriteFile("QUIZDRIL.HLP", file);
    s.Run([](Context& ctx) { HelpViewer(ctx); });
    EXPECT_EQ(s.CellAt(4, 5).fg, 1) << "page " << t << " opens on its title line\n"
                                    << s.ScreenText();
    std::string counter = " " + std::to_string(t) + " of " + std::to_string(pages) + " ";
    EXPECT_EQ(s.Text(22, 6, int(counter.size())), counter) << s.ScreenText();
  }
  std::string forward = "<Enter>";
  for (int t = 2; t <= pages; ++t) forward += " <PgDn>";
  HeadlessSession s(forward);
  s.WriteFile("QUIZDRIL.HLP", file);
  s.Run([](Context& ctx) { HelpViewer(ctx); });
  EXPECT_EQ(s.CellAt(4, 5).fg, 1) << s.ScreenText();
  std::string last = " " + std::to_string(pages) + " of " + std::to_string(pages) + " ";
  EXPECT_EQ(s.Text(22, 6, int(last.size())), last);
}

}  // namespace
}  // namespace qd
