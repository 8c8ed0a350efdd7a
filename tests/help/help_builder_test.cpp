/*
 * Builds help files from source text or from pages made in place, and checks the resulting bytes
 * against the fixed layout a viewer reads by offset. ReadLines walks the lines from a given byte,
 * and ExpectLaidOutForTheViewer uses it to check the page count, the total size and the lines of a
 * whole file. The same check runs on a file built here and on the shipped one, so both are held to
 * one layout. Other tests cover the index, the refusal messages and the hot keys of the shipped
 * source.
 */
#include "help_builder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qd::help {
namespace {

// Reads CR LF lines from `file` starting at byte `offset`, as the help viewer does.
std::vector<std::string> ReadLines(const std::string& file, std::size_t offset, int count,
                                   std::size_t& end) {
  std::vector<std::string> lines;
  end = offset;
  for (int i = 0; i < count && end < file.size(); ++i) {
    std::size_t eol = file.find("\r\n", end);
    EXPECT_NE(eol, std::string::npos) << "line without CR LF at byte " << end;
    // EXPECT_NE does not leave the function, so the break is needed: npos + 2 would wrap round to
    // byte 1 and the read would start again near the top of the file.
    if (eol == std::string::npos) break;
    lines.push_back(file.substr(end, eol - end));
    // Leaves `end` on the first byte after the last CR LF, which lets callers check where the next
    // page begins.
    end = eol + 2;
  }
  return lines;
}

void ExpectLaidOutForTheViewer(const std::string& file, int pages) {
  // ASSERT returns from this helper only, so the calling test carries on after a fatal failure
  // here.
  ASSERT_EQ(file.size(), std::size_t(kFirstPageOffset + kPageBytes * pages));
  EXPECT_EQ(file.substr(0, file.find("\r\n")), std::to_string(pages));
  for (int t = 1; t <= pages; ++t) {
    // Pages count from 1: page 1 starts at kFirstPageOffset itself and page 3 two page lengths
    // further on.
    std::size_t start = kFirstPageOffset + kPageBytes * (t - 1);
    std::size_t end = 0;
    auto lines = ReadLines(file, start, kPageLines, end);
    ASSERT_EQ(lines.size(), std::size_t(kPageLines)) << "page " << t;
    EXPECT_EQ(end, start + kPageBytes) << "paging forward from page " << t << " lands off";
    for (const auto& l : lines) {
      EXPECT_NE(l, " ") << "a one-blank line would end page " << t << " early";
      // The @ and its two colour digits do not count towards the width, so a line of kMaxLineWidth
      // + 3 bytes still passes if it starts with @.
      int width = int(l.size()) - (l.starts_with('@') ? 3 : 0);
      EXPECT_LE(width, kMaxLineWidth) << "page " << t;
    }
  }
}

TEST(HelpBuilder, EveryPageStartsAtItsFixedByteAndTakesNineteenLines) {
  // The comment makes no page, the blank lines after "only line" are dropped from page 2, and the
  // third heading counts as a page although no text follows it.
  auto pages = ParseHelpSource(
      "# comment\n=== ^First\n@13 TITLE\n\nsome text\n=== Second\nonly line\n\n\n=== Third\n");
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[1].lines, std::vector<std::string>{"only line"});
  ExpectLaidOutForTheViewer(BuildHelpFile(pages), 3);
}

TEST(HelpBuilder, IndexListsTopicNumbersAndEndsWithAStarLine) {
  // Twelve pages bring in two-digit topic numbers. The header is then 14 lines: the page count,
  // topics 1 to 12 and the star line.
  std::vector<HelpPage> pages(12, HelpPage{"Topic", {"x"}, 1});
  pages[11].index_text = "^Printing";
  std::string file = BuildHelpFile(pages);
  std::size_t end = 0;
  auto header = ReadLines(file, 0, 14, end);
  EXPECT_EQ(header[1], "1Topic");
  EXPECT_EQ(header[12], "12^Printing");
  EXPECT_EQ(header[13][0], '*');
  // The star line is the last one before the pages, so it has to reach right up to the first
  // page's byte.
  EXPECT_EQ(end, std::size_t(kFirstPageOffset));
}

TEST(HelpBuilder, BottomLineRedrawsTheBoxEdge) {
  std::string file = BuildHelpFile({HelpPage{"Only", {"a"}, 1}});
  std::size_t end = 0;
  auto lines = ReadLines(file, kFirstPageOffset, kPageLines, end);
  EXPECT_EQ(lines.back().find_first_not_of(char(196)), std::string::npos);
}

TEST(HelpBuilder, RefusesWhatTheViewerCannotShow) {
  std::string wide(kMaxLineWidth + 1, 'w');
  std::string nineteen;
  for (int i = 0; i < 19; ++i) nineteen += "line\n";
  std::string crowded;
  // Eighteen lines of full width respect both the line limit and the width limit, so only the
  // total size of the page can refuse them.
  for (int i = 0; i < 18; ++i) crowded += std::string(kMaxLineWidth, 'c') + "\n";
  std::string sixteen;
  for (int i = 0; i < 16; ++i) sixteen += "=== Page\nx\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"=== Wide\n" + wide + "\n", "wider than the help box"},
      {"=== Long\n" + nineteen, "more than 18 lines"},
      {"=== Full\n" + crowded, "too much text"},
      {"=== 9 lives\nx\n", "may not start with a digit"},
      {"=== Blank\n \n", "one blank"},
      {"=== Colour\n@x bad\n", "two colour digits"},
      {"stray\n=== Page\n", "before the first page"},
      {sixteen, "more than 15 pages"},
      {"", "no page"},
  };
  for (const auto& [source, message] : cases) {
    try {
      BuildHelpFile(ParseHelpSource(source));
      // Records the failure without throwing, so the remaining cases still run.
      ADD_FAILURE() << "accepted a source that should fail with: " << message;
    } catch (const BuildError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

// The hot key of an index entry: the letter after "^", or the first character.
char HotKey(const std::string& entry) {
  std::size_t caret = entry.find('^');
  char c = caret == std::string::npos ? entry[0] : entry[caret + 1];
  // Folding to upper case makes "^First" and "five" clash on F. The cast to unsigned char comes
  // first because toupper is undefined for negative values other than EOF.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

TEST(HelpBuilder, ShippedIndexEntriesHaveHotKeysOfTheirOwn) {
  std::ifstream in(QD_SOURCE_DIR "/data/help/quizdrill_help.txt");
  std::stringstream source;
  source << in.rdbuf();
  std::string seen;
  for (const auto& page : ParseHelpSource(source.str())) {
    char key = HotKey(page.index_text);
    // Looks the key up before adding it, so a clash is reported on the later of the two entries.
    EXPECT_EQ(seen.find(key), std::string::npos)
        << "\"" << page.index_text << "\" shares its hot key " << key << " with an earlier entry";
    seen += key;
  }
}

TEST(HelpBuilder, TheShippedHelpFileFitsTheViewer) {
  // Binary mode keeps each CR LF as two bytes; a text-mode read on Windows would shorten them and
  // shift every page offset.
  std::ifstream in(QD_HELP_FILE, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << QD_HELP_FILE;
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string file = bytes.str();
  // Takes the count from the file's own first line, so adding a page to the help needs no change
  // here.
  int pages = std::stoi(file.substr(0, file.find("\r\n")));
  EXPECT_GE(pages, 10);
  ExpectLaidOutForTheViewer(file, pages);
}

}  // namespace
}  // namespace qd::help
