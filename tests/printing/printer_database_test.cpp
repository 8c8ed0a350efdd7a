/*
 * Checks the text side of the printer menus, without a screen or a printer. PrinterDatabaseReader
 * takes a database line by line and collects entries, InstalledLines turns an entry into the lines
 * to store, and BuildCodeMenu makes a menu from such lines. EntryOfChoice leads from a menu number
 * back to an entry, and CodeValues yields the numbers to send.
 */
#include "printing/printer_database.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qd {
namespace {

// A line starting with an asterisk opens an entry and the lines after it belong to that entry;
// lines before the first are ignored. CustomEntry gives an index from 0 and finds the name despite
// its caret.
TEST(PrinterDatabase, ReadsEntriesWithTheirCodeLinesAndFindsCustom) {
  PrinterDatabaseReader reader;
  for (const char* line : {"notes before any entry", "* ^Generic", "Form Feed,12", "* E^pson",
                           "Bold On,27,69", "Set Page,27,67,66", "* ^Custom"}) {
    reader.Take(line);
  }
  ASSERT_EQ(reader.entries().size(), 3u);
  EXPECT_EQ(reader.entries()[0].name, "^Generic");
  EXPECT_EQ(reader.entries()[0].code_lines, std::vector<std::string>{"Form Feed,12"});
  EXPECT_EQ(reader.entries()[1].code_lines.size(), 2u);
  EXPECT_EQ(reader.CustomEntry(), 2u);
}

TEST(PrinterDatabase, OffersTenEntriesTheTenthWithoutCodeLines) {
  PrinterDatabaseReader reader;
  for (int i = 1; i <= 12; ++i) {
    reader.Take("* Printer " + std::to_string(i));
    reader.Take("Reset,27,64");
  }
  ASSERT_EQ(reader.entries().size(), 10u);
  EXPECT_EQ(reader.entries()[9].name, "Printer 10");
  // Code lines of the tenth, eleventh and twelfth printers must not end up here.
  EXPECT_TRUE(reader.entries()[9].code_lines.empty());
}

TEST(PrinterDatabase, KeepsFifteenCodeLinesAndReportsEachFurtherOne) {
  PrinterDatabaseReader reader;
  reader.Take("* Long");
  int overflow = 0;
  for (int i = 1; i <= 17; ++i) {
    if (reader.Take("Code " + std::to_string(i) + ",1") == PrinterDatabaseReader::Taken::Overflow) {
      ++overflow;
    }
  }
  EXPECT_EQ(reader.entries()[0].code_lines.size(), 15u);
  EXPECT_EQ(overflow, 2);
}

// An empty line ends the list even if others follow, so C,3 is lost. The name comes on top of the
// 12 lines, giving 13.
TEST(InstalledLines, StopsAtTheFirstEmptyCodeLineOrAfterTwelve) {
  PrinterEntry entry{"E^pson", {"A,1", "B,2", "", "C,3"}};
  EXPECT_EQ(InstalledLines(entry), (std::vector<std::string>{"E^pson", "A,1", "B,2"}));
  PrinterEntry many{"Many", std::vector<std::string>(15, "X,1")};
  EXPECT_EQ(InstalledLines(many).size(), 13u);
}

TEST(CodeValues, TurnsEveryFieldAfterTheLabelIntoAByteValue) {
  EXPECT_EQ(CodeValues("Bold,27,69"), (std::vector<long>{27, 69}));
  EXPECT_EQ(CodeValues("Bold,27,69,"), (std::vector<long>{27, 69, 0})) << "empty field is 0";
  // Leading blanks are skipped, 6x9 stops at the x, and 12.6 is rounded to 13.
  EXPECT_EQ(CodeValues("Bold, 27,6x9, 12.6"), (std::vector<long>{27, 6, 13}));
  EXPECT_TRUE(CodeValues("No comma 27").empty());
  // No range check happens here, so callers must test for 0 to 255 before sending.
  EXPECT_EQ(CodeValues("Big,300,-1"), (std::vector<long>{300, -1})) << "left for the sender";
}

TEST(CodeMenu, NamesTheInstalledPrinterAndItsLabels) {
  CodeMenu menu = BuildCodeMenu({"A very ^long printer name", "Set Page,27,67,66",
                                 "Condensed mode on,15", "Set Page,27,67,72", "Set Pages,1"});
  // The caret is removed before the cut to 15 characters. Labels are cut to 15 too, which leaves a
  // blank at the end of the second one.
  EXPECT_EQ(menu.title, "A very long pri");
  EXPECT_EQ(menu.entries,
            (std::vector<std::string>{"Set Page", "Condensed mode ", "Set Page", "Set Pages"}));
  EXPECT_EQ(menu.set_page, 2u) << "the last line labelled exactly Set Page";
  // Code lines keep their full text under the same index as their entries.
  EXPECT_EQ(menu.code_lines[2], "Set Page,27,67,72");
}

TEST(CodeMenu, SaysWhenThereIsNothingToSend) {
  EXPECT_EQ(BuildCodeMenu({}).entries, std::vector<std::string>{"No installed printer"});
  EXPECT_EQ(BuildCodeMenu({"None"}).entries, std::vector<std::string>{"No installed printer"});
  CodeMenu custom = BuildCodeMenu({"Custom"});
  EXPECT_EQ(custom.entries, std::vector<std::string>{"No printer codes"});
  // The notice has a code line of its own that holds no values, so choosing it sends nothing.
  EXPECT_TRUE(CodeValues(custom.code_lines[0]).empty());
  EXPECT_FALSE(custom.set_page.has_value());
}

TEST(EntryOfChoice, CountsOnlyTheEntriesTheMenuNumbers) {
  // Given a code menu whose third line is drawn as a separator
  const std::vector<std::string> entries{"Bold", "Italic", "----------", "Reset"};
  struct Case {
    int choice;
    std::optional<size_t> entry;
  };
  // Choices count from 1 and entries from 0. Choice 3 is Reset at index 3, because the separator
  // has no number; choice 4 is already past the end.
  for (const Case& c : {Case{1, 0u}, Case{2, 1u}, Case{3, 3u}, Case{4, std::nullopt},
                        Case{27, std::nullopt}, Case{0, std::nullopt}}) {
    // Then the menu's number reaches the line behind it, past the separator
    EXPECT_EQ(EntryOfChoice(entries, c.choice), c.entry) << "choice " << c.choice;
  }
}

}  // namespace
}  // namespace qd
