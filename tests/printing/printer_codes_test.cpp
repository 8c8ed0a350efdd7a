/*
 * Follows printer codes from the database to the paper. InstallPrinter offers the entries of
 * QUIZDRIL.PDB and writes the chosen one to QUIZDRIL.PRN, its name on the first line and a label
 * with comma-separated codes on the others. PrinterCodeMenu reads that file back and sends the
 * bytes of a line, picked from a menu or, in SetPage mode, found by its label. Tests prepare the
 * files, queue the keys, run one of the two and then look at files, screen and printer bytes.
 */
#include "printing/printer_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/headless_session.h"

namespace qd {
namespace {

using test::HeadlessSession;

// Reads the data file from the source tree, so a change to its first entry or to its ESC/P entry
// can break the expectations below.
std::string ShippedDatabase() {
  return test::ReadFile(std::string(QD_SOURCE_DIR) + "/data/QUIZDRIL.PDB");
}

void Install(HeadlessSession& s) {
  s.Run([](Context& ctx) { InstallPrinter(ctx); });
}

void CodeMenu(HeadlessSession& s, CodeMenuMode mode) {
  s.Run([mode](Context& ctx) { PrinterCodeMenu(ctx, mode); });
}

TEST(InstallPrinter, OffersTheShippedDatabaseAndInstallsTheChosenPrinter) {
  // Given the shipped database, when the teacher opens the menu and picks the ESC/P entry
  HeadlessSession shown("");
  shown.WriteFile("QUIZDRIL.PDB", ShippedDatabase());
  Install(shown);
  EXPECT_EQ(shown.Text(5, 48, 22).find("Select Printer") != std::string::npos, true)
      << shown.ScreenText();
  EXPECT_EQ(shown.Text(6, 50, 18), "Generic plain text");

  HeadlessSession s("E");
  s.WriteFile("QUIZDRIL.PDB", ShippedDatabase());
  Install(s);
  // Then the installed-printer file holds its name and its code lines
  const std::string prn = s.ReadFile("QUIZDRIL.PRN");
  // The name is installed with its caret, which code reading the file must expect.
  EXPECT_TRUE(prn.starts_with("^ESC/P dot matrix\r\nSet Page,27,64,27,50,27,67,66\r\n")) << prn;
  // One line for the name and 12 for codes.
  EXPECT_EQ(std::count(prn.begin(), prn.end(), '\n'), 13);
}

// Custom takes its lines from QUIZDRIL.PRC instead of the database. If that file does not exist it
// is created empty, and only the name Custom is installed.
TEST(InstallPrinter, InstallsCustomFromTheRecordFileOrCreatesIt) {
  HeadlessSession missing("C");
  missing.WriteFile("QUIZDRIL.PDB", ShippedDatabase());
  Install(missing);
  EXPECT_TRUE(missing.FileExists("QUIZDRIL.PRC"));
  EXPECT_EQ(missing.ReadFile("QUIZDRIL.PRC"), "");
  EXPECT_EQ(missing.ReadFile("QUIZDRIL.PRN"), "Custom\r\n");

  HeadlessSession records("C");
  records.WriteFile("QUIZDRIL.PDB", ShippedDatabase());
  // Records are 70 characters long with no line ends between them, so the padding is what puts the
  // second record at its place. The blanks are trimmed again on installing.
  auto record = [](std::string line) {
    line.resize(70, ' ');
    return line;
  };
  records.WriteFile("QUIZDRIL.PRC", record("Room 12 printer") + record("Set Page,27,67,66"));
  Install(records);
  EXPECT_EQ(records.ReadFile("QUIZDRIL.PRN"), "Room 12 printer\r\nSet Page,27,67,66\r\n");
}

// Entries 11 and 12 are not offered, and the tenth loses its Reset line, so just its name is
// installed.
TEST(InstallPrinter, OffersTenPrintersTheTenthWithItsNameOnly) {
  std::string db;
  for (int i = 1; i <= 12; ++i) db += "* Printer " + std::to_string(i) + "\r\nReset,27,64\r\n";
  HeadlessSession s("<Up> <Enter>");  // Up from the first row wraps to the last
  s.WriteFile("QUIZDRIL.PDB", db);
  Install(s);
  EXPECT_EQ(s.ReadFile("QUIZDRIL.PRN"), "Printer 10\r\n");
}

TEST(InstallPrinter, ALongPrinterNameIsCutInTheMenuAndInstalledWhole) {
  const std::string name = "Room 12 laser printer by the window, second floor";
  HeadlessSession s("<Enter>");
  s.WriteFile("QUIZDRIL.PDB", "* " + name + "\r\nBold,27,69\r\n");
  Install(s);
  // The menu keeps to its place: its frame closes in column 79 with the shadow in column 80
  EXPECT_EQ(s.Text(6, 48, 33), "\xb3 " + name.substr(0, 28) + " \xb3\xdb") << s.ScreenText();
  EXPECT_EQ(s.Row(7).substr(0, 47), std::string(47, ' ')) << "nothing spills onto the next row";
  EXPECT_EQ(s.ReadFile("QUIZDRIL.PRN"), name + "\r\nBold,27,69\r\n");
}

// The sixteenth code line raises the error while the database is read. Esc dismisses the message,
// the menu still opens, and L installs the entry.
TEST(InstallPrinter, ReportsEachCodeLineBeyondFifteenAndDropsIt) {
  std::string db = "* ^Long\r\n";
  for (int i = 1; i <= 16; ++i) db += "Code " + std::to_string(i) + ",65\r\n";
  HeadlessSession shown("");
  shown.WriteFile("QUIZDRIL.PDB", db);
  Install(shown);
  EXPECT_NE(shown.Row(25).find("AN UNANTICIPATED ERROR HAS OCCURRED"), std::string::npos)
      << shown.Row(25);

  HeadlessSession s("<Esc> L");
  s.WriteFile("QUIZDRIL.PDB", db);
  Install(s);
  const std::string prn = s.ReadFile("QUIZDRIL.PRN");
  EXPECT_TRUE(prn.starts_with("^Long\r\nCode 1,65\r\n"));
  // The reader keeps 15 code lines, but the installed file takes only 12 of them.
  EXPECT_EQ(std::count(prn.begin(), prn.end(), '\n'), 13) << "name and 12 code lines";
}

// The run creates the missing installed-printer file. The notice is shown as a menu entry, and
// choosing it must send nothing.
TEST(PrinterCodeMenu, WithoutAnInstalledPrinterOffersNothingToSend) {
  HeadlessSession s("<Enter>");
  CodeMenu(s, CodeMenuMode::Utilities);
  EXPECT_TRUE(s.FileExists("QUIZDRIL.PRN"));
  EXPECT_EQ(s.Text(6, 50, 20), "No installed printer");
  EXPECT_EQ(s.PrinterBytes(), "");
}

TEST(PrinterCodeMenu, AfterInstallingCustomWithoutRecordsSaysNoCodes) {
  HeadlessSession s("");
  s.WriteFile("QUIZDRIL.PRN", "Custom\r\n");
  CodeMenu(s, CodeMenuMode::Options);
  EXPECT_EQ(s.Text(6, 47, 16), "No printer codes");
}

// The bytes are a std::string, so an expected NUL counts as a byte like the others.
struct SendCase {
  std::string keys;
  std::string bytes;
};

class CodeSend : public ::testing::TestWithParam<SendCase> {};

TEST_P(CodeSend, SendsExactlyTheBytesOfTheChosenLine) {
  HeadlessSession s(GetParam().keys);
  s.WriteFile("QUIZDRIL.PRN",
              "Test printer\r\nBold,27,69\r\nBold and NUL,27,69,\r\nLabel only\r\n");
  // Utilities mode returns to its menu after a send, which is why two Enters send the same line
  // twice.
  CodeMenu(s, CodeMenuMode::Utilities);
  EXPECT_EQ(s.PrinterBytes(), GetParam().bytes) << "keys " << GetParam().keys;
}

// The second case gives the length 3 because a plain literal would end at its NUL; the trailing
// comma in the file adds that zero byte. The literals are split after \x1b since E is a hex digit.
// L picks the line without codes.
INSTANTIATE_TEST_SUITE_P(Lines, CodeSend,
                         ::testing::Values(SendCase{"<Enter>",
                                                    "\x1b"
                                                    "E"},
                                           SendCase{"<Down> <Enter>", std::string("\x1b"
                                                                                  "E\0",
                                                                                  3)},
                                           SendCase{"L", ""},
                                           SendCase{"<Enter> <Enter>",
                                                    "\x1b"
                                                    "E\x1b"
                                                    "E"}),
                         test::NumberedCaseName([](const SendCase& c) { return c.keys; }));

TEST(PrinterCodeMenu, ALineDrawnAsASeparatorDoesNotShiftTheLinesBelowIt) {
  // Given a custom printer whose code lines are grouped by a line of dashes
  HeadlessSession s("<Down> <Enter>");
  s.WriteFile("QUIZDRIL.PRN", "Test\r\nBold,27,69\r\n----------\r\nReset,27,64\r\n");
  // When the teacher moves the bar onto "Reset", below the separator, and sends it
  CodeMenu(s, CodeMenuMode::Options);
  // Then the printer gets Reset's codes
  EXPECT_EQ(s.PrinterBytes(), "\x1b@");
}

TEST(InstallPrinter, AnEntryDrawnAsASeparatorDoesNotShiftTheEntriesBelowIt) {
  // The same mapping is needed for database entries: one Down leads from Dots to Laser, past the
  // entry named with dashes.
  HeadlessSession s("<Down> <Enter>");
  s.WriteFile("QUIZDRIL.PDB", "* ^Dots\r\nA,1\r\n* ----\r\n* ^Laser\r\nB,2\r\n");
  Install(s);
  EXPECT_EQ(s.ReadFile("QUIZDRIL.PRN"), "^Laser\r\nB,2\r\n");
}

// Values are checked one by one as they are sent, so 27 has already gone out when 300 is refused.
// Esc then gives up the line, 12 is not sent and the outcome is 3.
TEST(PrinterCodeMenu, RefusesACodeAboveByteRangeAndGivesUpTheSend) {
  HeadlessSession s("<Enter>");
  s.WriteFile("QUIZDRIL.PRN", "Test\r\nBad,27,300,12\r\n");
  CodeMenu(s, CodeMenuMode::Options);
  EXPECT_EQ(s.PrinterBytes(), "\x1b");
  EXPECT_NE(s.Row(25).find("AN UNANTICIPATED ERROR HAS OCCURRED"), std::string::npos);

  HeadlessSession esc("<Enter> <Esc>");
  esc.WriteFile("QUIZDRIL.PRN", "Test\r\nBad,27,300,12\r\n");
  CodeMenu(esc, CodeMenuMode::Options);
  EXPECT_EQ(esc.ctx().errors.error_outcome, 3);
  EXPECT_EQ(esc.PrinterBytes(), "\x1b") << "nothing after the refused code";
}

TEST(PrinterCodeMenu, InOptionsModeSendsOnceAndClearsItsArea) {
  HeadlessSession s("<Enter>");
  s.WriteFile("QUIZDRIL.PRN", "Test\r\nBold,27,69\r\n");
  CodeMenu(s, CodeMenuMode::Options);
  EXPECT_EQ(s.PrinterBytes(),
            "\x1b"
            "E");
  // Options mode closes after one send and must leave columns 45 to 71 blank on background 7.
  EXPECT_EQ(s.Text(6, 45, 27), std::string(27, ' '));
  EXPECT_EQ(s.CellAt(6, 45).bg, 7);
}

TEST(PrinterCodeMenu, InOptionsModeClearsAFullMenuWithItsShadow) {
  // Given an installed printer with the full 12 code lines
  std::string prn = "Twelve\r\n";
  for (int i = 1; i <= 12; ++i) prn += "Code " + std::to_string(i) + ",65\r\n";
  HeadlessSession s("<Esc>");
  s.WriteFile("QUIZDRIL.PRN", prn);
  // When the worksheet options' printer menu is left
  CodeMenu(s, CodeMenuMode::Options);
  // Then nothing of the menu is left, not even the shadow under its bottom line in row 19
  for (int row = 5; row <= 19; ++row) {
    EXPECT_EQ(s.Text(row, 45, 27), std::string(27, ' ')) << "row " << row;
  }
}

// SetPage mode needs no key. The later of the two Set Page lines wins, and Set Pages does not
// count because the whole label must match. Without such a line nothing is sent.
TEST(SetPageCodes, SendsTheLastSetPageLineOnly) {
  HeadlessSession s("");
  s.WriteFile("QUIZDRIL.PRN", "P\r\nSet Page,1,2\r\nSet Pages,9\r\nSet Page,3,4\r\nOther,5\r\n");
  CodeMenu(s, CodeMenuMode::SetPage);
  EXPECT_EQ(s.PrinterBytes(), "\x03\x04");
  EXPECT_EQ(s.ctx().errors.error_outcome, 0);

  HeadlessSession none("");
  none.WriteFile("QUIZDRIL.PRN", "P\r\nBold,27,69\r\n");
  CodeMenu(none, CodeMenuMode::SetPage);
  EXPECT_EQ(none.PrinterBytes(), "");
}

TEST(SetPageCodes, AGiveUpWhileSendingReportsThree) {
  HeadlessSession s("<printer-fault 27> x <Esc>");
  s.WriteFile("QUIZDRIL.PRN", "P\r\nSet Page,1,2\r\n");
  s.Run([](Context& ctx) {
    ctx.console.WaitKey();  // x: the fault is now in force
    PrinterCodeMenu(ctx, CodeMenuMode::SetPage);
  });
  // The same outcome that a worksheet print reports when its Set Page codes are given up.
  EXPECT_EQ(s.ctx().errors.error_outcome, 3);
  EXPECT_EQ(s.PrinterBytes(), "");
}

}  // namespace
}  // namespace qd
