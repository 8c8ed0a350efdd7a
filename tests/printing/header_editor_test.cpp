/*
 * Drives the header editor in both of its modes: the list, where headers are browsed, edited, made
 * active and printed, and the call that only fetches the active header. Most tests write
 * QUIZDRIL.HDR, run a key script through RunList, and read back the file, the screen or the
 * printer bytes; FileLines splits those bytes and also checks the last line end. The rules they
 * hold to are a file of thirty slots, with the active header in the first.
 */
#include "printing/header_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printing/header_file.h"
#include "support/case_name.h"
#include "support/fake_host.h"
#include "support/headless_session.h"
#include "support/temp_dir.h"

namespace qd {
namespace {

using test::HeadlessSession;

// The lines of a header file, split at CR LF.
std::vector<std::string> FileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Each round continues two bytes past the line end it found: for a, CR, LF, b, CR, LF start goes
  // 0, 3, 6 and ends at the size. Text after the last line end is not returned but makes the check
  // below fail; an empty file passes with no lines.
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "the file ends with a line end";
  return lines;
}

std::string NumberedFile(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += "Header " + std::to_string(i) + "\r\n";
  return bytes;
}

void RunList(HeadlessSession& s) {
  std::string unused;
  s.Run([&](Context& ctx) { HeaderEditor(ctx, unused, HeaderMode::List); });
}

TEST(HeaderList, CreatesAMissingFileWithThirtyBlankHeaders) {
  HeadlessSession s("");
  RunList(s);
  auto lines = FileLines(s.ReadFile("QUIZDRIL.HDR"));
  ASSERT_EQ(lines.size(), 30u);
  for (const auto& line : lines) EXPECT_EQ(line, BlankHeader());
  EXPECT_EQ(s.Text(19, 35, 11), " 1  of  30 ");
  EXPECT_EQ(s.Text(13, 34, 13), "ACTIVE HEADER");
  // The 72 cells from column 5 are the two brackets and the 70 characters between them, so the
  // text itself starts at column 6.
  EXPECT_EQ(s.Text(15, 5, 72), "<" + BlankHeader() + ">");
  EXPECT_EQ(s.Text(16, 6, 6), "|...|.");
  EXPECT_EQ(s.Text(17, 6, 10), "1   5   10");
  EXPECT_EQ(s.CellAt(15, 6).bg, 3);
}

TEST(HeaderList, CompletesAShortFileAndCutsALongOneWhenSavedAgain) {
  HeadlessSession s("");
  s.WriteFile("QUIZDRIL.HDR", NumberedFile(3));
  RunList(s);
  auto lines = FileLines(s.ReadFile("QUIZDRIL.HDR"));
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[2], FitHeader("Header 3"));
  EXPECT_EQ(lines[3], BlankHeader());

  // Down shows header 2 and Enter swaps it with header 1, which saves the list: of the forty lines
  // only thirty come back, and headers 31 to 40 are gone.
  HeadlessSession long_file("<Down> <Enter>");
  long_file.WriteFile("QUIZDRIL.HDR", NumberedFile(40));
  RunList(long_file);
  lines = FileLines(long_file.ReadFile("QUIZDRIL.HDR"));
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[0], FitHeader("Header 2"));
  EXPECT_EQ(lines[29], FitHeader("Header 30"));
}

TEST(HeaderList, EnterMakesTheShownHeaderActiveBySwappingWithTheFirst) {
  HeadlessSession s("<Down> <Down> <Down> <Down> <Enter>");
  s.WriteFile("QUIZDRIL.HDR", NumberedFile(30));
  RunList(s);
  auto lines = FileLines(s.ReadFile("QUIZDRIL.HDR"));
  EXPECT_EQ(lines[0], FitHeader("Header 5"));
  EXPECT_EQ(lines[4], FitHeader("Header 1"));
  EXPECT_EQ(s.Text(19, 35, 3), " 1 ") << "the list shows the new active header";
  EXPECT_EQ(s.Text(15, 6, 8), "Header 5");
  EXPECT_EQ(s.Text(13, 34, 13), "ACTIVE HEADER");
}

TEST(HeaderList, UpOnTheFirstHeaderShowsTheThirtieth) {
  HeadlessSession s("<Up>");
  s.WriteFile("QUIZDRIL.HDR", NumberedFile(30));
  RunList(s);
  EXPECT_EQ(s.Text(19, 35, 12), " 30  of  30 ");
  EXPECT_EQ(s.Text(15, 6, 9), "Header 30");
  EXPECT_EQ(s.Text(13, 34, 13), std::string(13, ' '));
}

struct EditCase {
  std::string keys;
  std::string stored;  // the first slot afterwards, before padding
};

class HeaderLineEditor : public ::testing::TestWithParam<EditCase> {};

TEST_P(HeaderLineEditor, OvertypesAndStoresTheLine) {
  HeadlessSession s("E " + GetParam().keys);
  // 17 characters and 53 dots fill all 70 places, so a shifted character would show.
  s.WriteFile("QUIZDRIL.HDR", "Class 4B spelling" + std::string(53, '.') + "\r\n");
  RunList(s);
  EXPECT_EQ(FileLines(s.ReadFile("QUIZDRIL.HDR"))[0], FitHeader(GetParam().stored))
      << "keys: " << GetParam().keys;
}

// Counting places from 1, five Rights stand on place 6, the blank after Class, and two Dels clear
// it and the 4, leaving the B at place 8. Eight Rights stand on place 9, and three Backspaces
// clear 8, 7 and 6.
INSTANTIATE_TEST_SUITE_P(
    Keys, HeaderLineEditor,
    ::testing::Values(
        // Typing replaces characters in place.
        EditCase{"Grade <Enter>", "Grade 4B spelling" + std::string(53, '.')},
        // Del blanks the character under the cursor and moves on; the text never shifts.
        EditCase{"<Right> <Right> <Right> <Right> <Right> <Del> <Del> <Enter>",
                 "Class  B spelling" + std::string(53, '.')},
        // Backspace blanks the character left of the cursor.
        EditCase{"<Right> <Right> <Right> <Right> <Right> <Right> <Right> <Right> <BS> <BS> "
                 "<BS> <Enter>",
                 "Class    spelling" + std::string(53, '.')},
        // End stands on the 70th character: typing replaces it, then typing does nothing.
        EditCase{"<End> X <Right> Y <Enter>", "Class 4B spelling" + std::string(52, '.') + "X"},
        // Ctrl-Backspace empties the line: Enter stores the blank header.
        EditCase{"<CtrlBS> <Enter>", "Blank header"},
        // Ctrl-Backspace and new text.
        EditCase{"<CtrlBS> Name: <Home> ! <Enter>", "!ame:"},
        // Esc drops the edit.
        EditCase{"Grade <Esc>", "Class 4B spelling" + std::string(53, '.')}),
    test::NumberedCaseName([](const EditCase& c) { return c.keys; }));

TEST(HeaderLineEditor, ShowsItsKeysAndTheCursorOnTheLine) {
  HeadlessSession s("E <Right> <Right>");
  s.WriteFile("QUIZDRIL.HDR", NumberedFile(30));
  RunList(s);
  EXPECT_EQ(s.Text(25, 1, 24), " EDIT KEYS:  Lt-Rt Arrow");
  EXPECT_EQ(s.CellAt(25, 2).bg, 4);
  EXPECT_EQ(s.CellAt(25, 14).bg, 1);
  EXPECT_TRUE(s.screen().CursorVisible());
  EXPECT_EQ(s.screen().Column(), 8);
  EXPECT_EQ(s.CellAt(15, 6).fg, 1) << "the edited line is blue on cyan";
}

TEST(HeaderList, PrintsTheWholeListOnOnePage) {
  HeadlessSession s("<Down> P");
  s.WriteFile("QUIZDRIL.HDR", NumberedFile(30));
  RunList(s);
  const std::string& bytes = s.PrinterBytes();
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), '\f');
  // The form feed follows the last line end, so it has to come off first, or FileLines would
  // report a tail without a line end.
  auto lines = FileLines(bytes.substr(0, bytes.size() - 1));
  ASSERT_EQ(lines.size(), 65u);
  EXPECT_EQ(lines[2], std::string(34, ' ') + "HEADER LIST");
  EXPECT_EQ(lines[5], " 1.  " + FitHeader("Header 1"));
  EXPECT_EQ(lines[6], "");
  // Headers stand on every second line: header n is at index 2n + 3, so the first is at 5 and the
  // thirtieth at 63, and one more line makes 65.
  EXPECT_EQ(lines[63], " 30.  " + FitHeader("Header 30"));
  EXPECT_EQ(s.Text(19, 35, 3), " 2 ") << "back on the list where it was";
}

TEST(HeaderList, APrinterFaultShowsNotReadyAndTheRepeatedLineGoesThrough) {
  HeadlessSession s("<printer-fault 27 4> P <printer-ok> <Space>");
  s.WriteFile("QUIZDRIL.HDR", NumberedFile(30));
  // This session has no key after P, so it stops on the error message; the other goes on to clear
  // the fault and repeat the line.
  HeadlessSession shown("<printer-fault 27 4> P");
  shown.WriteFile("QUIZDRIL.HDR", NumberedFile(30));
  RunList(shown);
  EXPECT_EQ(shown.Text(25, 19, 19), " PRINTER NOT READY ");

  RunList(s);
  const std::string& bytes = s.PrinterBytes();
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 65) << "no line lost or doubled";
  EXPECT_EQ(bytes.back(), '\f');
}

TEST(ActiveHeader, ReturnsTheFirstHeaderWithTodaysDate) {
  HeadlessSession s("", VirtualStart{"03-14-2026", 9 * 3600});
  s.WriteFile("QUIZDRIL.HDR", "@DATE----|  Times tables\r\n");
  std::string header = "unchanged";
  s.Run([&](Context& ctx) { HeaderEditor(ctx, header, HeaderMode::ActiveHeader); });
  EXPECT_EQ(header, "03-14-2026   Times tables" + std::string(46, ' '));
  EXPECT_EQ(FileLines(s.ReadFile("QUIZDRIL.HDR")).size(), 30u) << "completed on the way";
}

TEST(ActiveHeader, LeavesTheTextAsItWasWhenTheFileCannotBeRead) {
  // Locals are destroyed in reverse order, so the directory outlives the host, the console and the
  // context.
  qd::test::ScopedTempDir dir;
  qd::test::FakeHost host;
  Console console(host);
  Context ctx(console);
  host.SetFault(Device::Disk, 71);
  std::string header = "fetched before";
  HeaderEditor(ctx, header, HeaderMode::ActiveHeader);
  EXPECT_EQ(header, "fetched before");
  EXPECT_EQ(ctx.errors.error_outcome, 1);
  EXPECT_EQ(host.idle_calls, 0) << "no key is read: nothing is shown under the quiet profile";
}

}  // namespace
}  // namespace qd
