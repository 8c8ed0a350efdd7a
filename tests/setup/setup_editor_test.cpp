// The setup screen and its line editor, driven by keys as a teacher would use them.
#include "setup/setup_editor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "model/digit_count.h"
#include "setup/setup_file.h"
#include "support/case_name.h"
#include "support/headless_session.h"

namespace qd {
namespace {

using test::CaseName;

using test::HeadlessSession;

// The last number on each of the first five lines is the count of different problems. Subtract: a
// bottom number not above the top one within 0 to 9 gives 10 + 9 + ... + 1 = 55. Divide: exact
// divisions of 1 to 99 by 1 to 9 give 99 + 49 + 33 + 24 + 19 + 16 + 14 + 12 + 11 = 277.
const std::vector<std::string> kDefaultLines = {
    "\"Add\",10,10,3,5,1,0,1234,0,9,0,9,100",      "\"Subtract\",10,10,3,5,1,0,1234,0,9,0,9,55",
    "\"Multiply\",10,10,3,5,1,0,1234,0,9,0,9,100", "\"Divide\",10,10,3,5,1,0,1234,1,9,1,99,277",
    "\"Variety\",10,10,3,5,1,4,1234,0,9,0,9,100",  "\"Color\",1"};

std::string FileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  // The last line gets its CR LF too, and the comparisons with the saved file are exact.
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::vector<std::string> With(int line, const std::string& text) {
  std::vector<std::string> lines = kDefaultLines;
  lines[static_cast<std::size_t>(line - 1)] = text;
  return lines;
}

// Runs the setup editor with `keys` on the default setup file.
bool RunEditor(HeadlessSession& s, const std::vector<std::string>& lines = kDefaultLines) {
  // Written before Run, because SetupEditor reads the file; a missing one would be made from the
  // defaults.
  s.WriteFile("QUIZDRIL.DAT", FileOf(lines));
  return s.Run([](Context& ctx) {
    ctx.screen().SetMode(ScreenMode::Text);
    ctx.screen().SetColor(1, 7);
    ctx.screen().Clear();
    SetupEditor(ctx);
  });
}

const std::string kEditorKeyLine =
    "   <Esc> - exit     <\x1b\x19\x1a> - move    <0-9> - modify     <Enter> - save changes   ";
const std::string kHelpKeyLine =
    "   <Esc> - exit     <\x1b\x18\x1a> - move    <0-9> - modify     <Enter> - save changes   ";

std::string Message(const std::string& text) {
  // The range messages hold 62 characters, so 9 blanks on each side fill the 80 columns and the
  // text starts at column 10.
  return std::string(9, ' ') + text + std::string(9, ' ');
}

TEST(SetupScreen, ShowsTheSixLinesInTheTable) {
  HeadlessSession s;
  RunEditor(s);
  EXPECT_EQ(s.Text(5, 3, 76),
            "\xda\xc4Type      Sets Prbs Trys Time Key1 Key2 Sond MinL MaxL MinU "
            "MaxU  Unique\xbf ");
  EXPECT_EQ(s.CellAt(5, 5).fg, 1);
  EXPECT_EQ(s.CellAt(5, 5).bg, 3);
  // Built cell by cell: \xb3 is the border, \xdb the shadow, and each figure has a blank before it
  // where a minus sign would go. The first piece is a std::string because two literals cannot be
  // added.
  EXPECT_EQ(s.Text(9, 3, 76), std::string("\xb3 ") + "Divide  " + "  " + " 10  " + " 10  " +
                                  " 3   " + " 5   " + " 1   " + " 0  " + " 1234 " + " 1   " +
                                  " 9   " + " 1   " + " 99  " + " 277   " + "\xb3\xdb");
  EXPECT_EQ(s.CellAt(9, 16).fg, 0);
  EXPECT_EQ(s.CellAt(9, 16).bg, 3);
  EXPECT_EQ(s.Text(6, 71, 6), "100   ");
  EXPECT_EQ(s.Text(10, 41, 1), "4") << "Variety's Key2";
  EXPECT_EQ(s.Text(11, 5, 13), "Color      1 ") << "the colour line has only its colour";
  EXPECT_EQ(s.Text(11, 19, 58), std::string(58, ' '));
  EXPECT_EQ(s.CellAt(13, 5).ch, 219) << "shadow under the box";
  EXPECT_EQ(s.Row(25),
            "   <Esc> - exit        <\x19\x18\x1a> - move       <R> - reset        "
            "<Enter> - select   ");
  EXPECT_EQ(s.CellAt(25, 1).bg, 1);
}

TEST(SetupScreen, SelectionMovesWithWrapAround) {
  HeadlessSession s;
  RunEditor(s);
  EXPECT_EQ(s.Text(6, 5, 8), "Add     ");
  // Column 12 is the last of the name's columns 5 to 12, well past the three letters of Add, so it
  // shows that the bar covers the padding.
  EXPECT_EQ(s.CellAt(6, 12).bg, 4) << "the first line is selected, padded to 8";
  EXPECT_EQ(s.CellAt(6, 12).fg, 7);
  EXPECT_EQ(s.CellAt(7, 5).bg, 3);

  HeadlessSession up("<Up>");
  RunEditor(up);
  EXPECT_EQ(up.CellAt(11, 5).bg, 4) << "Up on the first line selects the colour line";
  EXPECT_EQ(up.CellAt(6, 5).bg, 3);

  HeadlessSession down("<Down> <Down> <Down> <Down> <Down> <Down> <Down>");
  RunEditor(down);
  EXPECT_EQ(down.CellAt(7, 5).bg, 4) << "six Downs come round to the first, the seventh to line 2";
}

TEST(SetupScreen, EscClearsTheTableAndReturns) {
  HeadlessSession s("<Esc>");
  // Here the result matters: it tells that the editor returned on Esc and was not just left when
  // the keys ran out.
  EXPECT_TRUE(RunEditor(s));
  for (int row = 5; row <= 14; ++row) {
    EXPECT_EQ(s.Text(row, 3, 76), std::string(76, ' ')) << "row " << row;
  }
  EXPECT_EQ(s.CellAt(9, 20).bg, 7);
}

TEST(SetupScreen, MissingFileIsCreatedWithTheDefaults) {
  HeadlessSession s;
  // RunEditor would write the file first, so the session is run directly.
  s.Run([](Context& ctx) {
    ctx.screen().SetMode(ScreenMode::Text);
    SetupEditor(ctx);
  });
  EXPECT_EQ(s.ReadFile("QUIZDRIL.DAT"), FileOf(kDefaultLines));
  EXPECT_EQ(s.Text(7, 5, 8), "Subtract");
}

TEST(SetupScreen, ValuesTooWideFromAForeignFileStayOnTheirRow) {
  HeadlessSession s;
  RunEditor(s, With(1, "\"Add\",30000,-5,3,5,1,0,1234,0,9,0,9,-32000"));
  // Sets starts at column 16, so the five digits of 30000 reach column 20, where the cell of Prbs
  // begins; the minus sign of -5 stands there, in the place left blank before a positive figure.
  EXPECT_EQ(s.Text(6, 20, 4), "-5  ") << "Prbs keeps its column";
  // Six characters from column 70 and one blank fill the cell up to 76, just before the border.
  EXPECT_EQ(s.Text(6, 70, 7), "-32000 ");
  EXPECT_EQ(s.CellAt(6, 77).ch, 179) << "the box border is untouched";
  EXPECT_EQ(s.Text(7, 5, 8), "Subtract") << "nothing ran onto the next row";
}

TEST(SetupScreen, AShortFileEndsInTheErrorScreenAndEscLeaves) {
  HeadlessSession s("<Esc>");
  const bool returned = RunEditor(s, {kDefaultLines[0], kDefaultLines[1]});
  EXPECT_TRUE(returned) << "Esc on the error screen leaves the setup screen";
}

TEST(SetupEditing, SubtractPrbsTwentySavedWithYChangesOnlyThatLine) {
  HeadlessSession s("<Down> <Enter> <Right> 2 0 <Enter> Y");
  RunEditor(s);
  // Unique stays 55, as the number of problems per set does not change the ranges.
  EXPECT_EQ(s.ReadFile("QUIZDRIL.DAT"),
            FileOf(With(2, "\"Subtract\",10,20,3,5,1,0,1234,0,9,0,9,55")));
  EXPECT_FALSE(s.FileExists("TEMP.DAT"));
  EXPECT_EQ(s.Text(7, 21, 2), "20") << "the table is read again after the save";
  EXPECT_EQ(s.CellAt(6, 5).bg, 4) << "and the first line is selected";
  EXPECT_EQ(s.Text(1, 67, 11), std::string(11, ' ')) << "the F1 hint is gone";
}

TEST(SetupEditing, DeclinedSaveTouchesNoFileAndShowsTheOldValues) {
  HeadlessSession s("<Down> <Enter> <Right> 2 0 <Enter> N");
  RunEditor(s);
  EXPECT_EQ(s.ReadFile("QUIZDRIL.DAT"), FileOf(kDefaultLines));
  EXPECT_EQ(s.Text(7, 21, 2), "10");
}

TEST(SetupEditing, ResetOfDivideWritesItsDefaultLine) {
  HeadlessSession s("<Down> <Down> <Down> R Y");
  // Only the Divide line differs from the defaults, so after the reset the whole file must equal
  // them; R acts on the selected line without opening the editor.
  RunEditor(s, With(4, "\"Divide\",5,7,2,9,2,0,12,2,5,3,40,50"));
  EXPECT_EQ(s.ReadFile("QUIZDRIL.DAT"), FileOf(kDefaultLines));
  EXPECT_EQ(s.Text(9, 66, 2), "99");
}

TEST(SetupEditing, EscInTheEditorShowsTheValuesFromBefore) {
  HeadlessSession s("<Down> <Enter> 5 <Right> 7 <Esc>");
  RunEditor(s);
  EXPECT_EQ(s.Text(7, 16, 2), "10");
  EXPECT_EQ(s.Text(7, 21, 2), "10");
  EXPECT_EQ(s.CellAt(6, 5).bg, 4) << "the first line is selected again";
  EXPECT_EQ(s.CellAt(7, 16).bg, 3);
  EXPECT_EQ(s.ReadFile("QUIZDRIL.DAT"), FileOf(kDefaultLines));
}

TEST(SetupEditing, EditorShowsItsHintKeyLineAndCurrentField) {
  HeadlessSession s("<Down> <Enter> <Right>");
  RunEditor(s);
  EXPECT_EQ(s.Text(1, 67, 11), "<F1> - Help");
  EXPECT_EQ(s.CellAt(1, 67).bg, 1);
  EXPECT_EQ(s.Row(25), kEditorKeyLine);
  EXPECT_EQ(s.CellAt(7, 21).bg, 4) << "Prbs of the Subtract line carries the bar";
  EXPECT_EQ(s.CellAt(7, 16).bg, 3);
}

struct EntryCase {
  const char* what;
  const char* keys;  // typed in the editor of the line
  int line;
  int column;
  const char* shown;
};

class SetupDigitEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(SetupDigitEntry, FieldsTakeTheirDigitsAndAreForcedIntoRange) {
  const EntryCase& c = GetParam();
  std::string keys;
  for (int n = 1; n < c.line; ++n) keys += "<Down> ";
  HeadlessSession s(keys + "<Enter> " + c.keys);
  RunEditor(s);
  const int width = static_cast<int>(std::string(c.shown).size());
  // One column more than the text is read and must be blank, so a digit left from a longer value
  // is caught: 50 would not pass for 5.
  EXPECT_EQ(s.Text(5 + c.line, c.column, width + 1), std::string(c.shown) + " ") << c.what;
}

// A digit beyond the field's width starts a new value, and the result is forced into range: in
// Sets, 1 5 is 15 and becomes 10, and a further 3 leaves 3. The Prbs limits fit 500 / Sets rounded
// down, so 999 becomes 50 with 10 sets and 166 with 3. Left wraps from Sets, so five Lefts reach
// Sond and six Key2. The case texts become test names and have to stay distinct.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupDigitEntry,
    ::testing::Values(EntryCase{"Sets 0 shows 1", "0", 1, 16, "1"},
                      EntryCase{"Sets 1 5 shows 10", "1 5", 1, 16, "10"},
                      EntryCase{"a third digit starts a new value", "1 5 3", 1, 16, "3"},
                      EntryCase{"leading zeros do not count",
                                "<Left> <Left> <Left> <Left> <Left> 0 1 2 3 4", 1, 45, "1234"},
                      EntryCase{"Prbs 9 9 9 with Sets 10 shows 50", "<Right> 9 9 9", 1, 21, "50"},
                      EntryCase{"Prbs follows Sets 3", "3 <Right> 9 9 9", 1, 21, "166"},
                      EntryCase{"Key1 7 shows 3", "<Right> <Right> <Right> <Right> 7", 1, 36, "3"},
                      EntryCase{"Key2 stays 0 off Variety",
                                "<Left> <Left> <Left> <Left> <Left> <Left> 3", 2, 41, "0"},
                      EntryCase{"Sond 1 2 3 4 gives 1234",
                                "<Left> <Left> <Left> <Left> <Left> 4 3 2 1", 1, 45, "4321"},
                      EntryCase{"Sond 1 2 3 4 5 gives 5",
                                "<Left> <Left> <Left> <Left> <Left> 1 2 3 4 5", 1, 45, "5"},
                      EntryCase{"Divide MinL takes one digit", "<Left> <Left> <Left> <Left> 1 2", 4,
                                51, "2"},
                      EntryCase{"Divide MaxU takes two", "<Left> 4 2", 4, 66, "42"},
                      EntryCase{"colour 9 shows 8", "9", 6, 16, "8"},
                      EntryCase{"colour 0 shows 1", "4 0", 6, 16, "1"},
                      EntryCase{"colour takes one digit", "2 3", 6, 16, "3"},
                      EntryCase{"Right wraps from MaxU to Sets", "<Left> <Right> 4", 1, 16, "4"}),
    [](const auto& test_case) { return CaseName(test_case.param.what); });

TEST(SetupEditing, ReversedLowerRangeIsRefusedUntilRetyped) {
  // MaxL 5, then MinL 7.
  const char* const kReversed = "<Enter> <Left> <Left> <Left> 5 <Left> 7";
  const std::string kMessage =
      Message("<MinL> must be less than or equal to <MaxL>  (please reselect)");

  // MinL 7 is above MaxL 5, and the message comes at the digit, without Enter.
  HeadlessSession s(kReversed);
  RunEditor(s);
  EXPECT_EQ(s.Row(25), kMessage);
  EXPECT_EQ(s.CellAt(25, 10).bg, 4);
  EXPECT_EQ(s.CellAt(25, 10).fg, 7);

  HeadlessSession ignored(std::string(kReversed) + " <Left> <Right> <Enter> <F1> <Down> <Up>");
  RunEditor(ignored);
  EXPECT_EQ(ignored.Row(25), kMessage) << "only digits and Esc are taken";
  EXPECT_EQ(ignored.CellAt(6, 51).bg, 4) << "still on MinL";
  EXPECT_EQ(ignored.CellAt(15, 14).ch, ' ') << "no help box";

  // The 3 joins the 7 to make 73, still above 5. The next 3 is a third digit and starts afresh,
  // and 3 is not above 5.
  HeadlessSession still(std::string(kReversed) + " 3");
  RunEditor(still);
  EXPECT_EQ(still.Text(6, 51, 2), "73");
  EXPECT_EQ(still.Row(25), kMessage);

  HeadlessSession fixed(std::string(kReversed) + " 3 3");
  RunEditor(fixed);
  EXPECT_EQ(fixed.Text(6, 51, 2), "3 ");
  EXPECT_EQ(fixed.Row(25), kEditorKeyLine);

  HeadlessSession esc(std::string(kReversed) + " <Esc>");
  RunEditor(esc);
  EXPECT_EQ(esc.Text(6, 51, 1), "0") << "Esc still leaves, throwing the values away";
  EXPECT_EQ(esc.ReadFile("QUIZDRIL.DAT"), FileOf(kDefaultLines));
}

TEST(SetupEditing, ReversedUpperRangeHasItsOwnMessage) {
  HeadlessSession s("<Enter> <Left> 2 <Left> 5");
  RunEditor(s);
  EXPECT_EQ(s.Row(25), Message("<MinU> must be less than or equal to <MaxU>  (please reselect)"));
}

TEST(SetupEditing, SubtractNeedsMinLNotAboveMaxU) {
  // MinL 7, MaxL 9, MinU 0, MaxU 5.
  HeadlessSession s("<Down> <Enter> <Left> 5 <Left> <Left> <Left> 7");
  // Both ranges are in order by themselves, but with a bottom number of at least 7 and a top of at
  // most 5 no subtraction stays at 0 or above.
  RunEditor(s);
  EXPECT_EQ(s.Row(25), Message("<MinL> must be less than or equal to <MaxU>  (please reselect)"));
  HeadlessSession add("<Enter> <Left> 5 <Left> <Left> <Left> 7");
  RunEditor(add);
  EXPECT_EQ(add.Row(25), kEditorKeyLine) << "Add has no such rule";
}

TEST(SetupEditing, SubtractEnterRaisesMinUToMinL) {
  // MinL becomes 3, and a top number below 3 could not be used, so MinU follows. A bottom number
  // not above the top one within 3 to 9 leaves 7 + 6 + ... + 1 = 28 problems.
  HeadlessSession s("<Down> <Enter> <Left> <Left> <Left> <Left> 3 <Enter> Y");
  RunEditor(s);
  EXPECT_EQ(s.ReadFile("QUIZDRIL.DAT"),
            FileOf(With(2, "\"Subtract\",10,10,3,5,1,0,1234,3,9,3,9,28")));
}

TEST(SetupEditing, SubtractEnterLowersMaxLToMaxU) {
  // A bottom number above MaxU 5 could not be used, so MaxL goes from 9 to 5; within 0 to 5 there
  // are 6 + 5 + ... + 1 = 21 problems.
  HeadlessSession s("<Down> <Enter> <Left> 5 <Enter> Y");
  RunEditor(s);
  EXPECT_EQ(s.ReadFile("QUIZDRIL.DAT"),
            FileOf(With(2, "\"Subtract\",10,10,3,5,1,0,1234,0,5,0,5,21")));
}

TEST(SetupEditing, MultiplyEnterMatchesTheDigitCounts) {
  // MaxL 20 over MaxU 7 with a one-digit MinL: MaxL becomes 9.
  HeadlessSession s("<Down> <Down> <Enter> <Left> 7 <Left> <Left> 2 0 <Enter> Y");
  // Unique is counted after the change: 0 to 9 and 0 to 7 give 10 x 8 = 80.
  RunEditor(s);
  EXPECT_EQ(s.ReadFile("QUIZDRIL.DAT"),
            FileOf(With(3, "\"Multiply\",10,10,3,5,1,0,1234,0,9,0,7,80")));
}

TEST(SetupEditing, NoUniqueProblemsKeepsTheEditorOpen) {
  // The zeros go in from MaxU back to MinL, and no minimum is above its maximum on the way, so the
  // range messages stay out of it.
  const char* const kAllZero = "<Enter> <Left> 0 <Left> 0 <Left> 0 <Left> 0 <Enter>";
  HeadlessSession s(kAllZero);
  RunEditor(s);
  EXPECT_EQ(s.Row(25),
            "   <Esc> - reselect             No unique problems - please select new "
            "ranges   ");
  EXPECT_EQ(s.CellAt(25, 40).bg, 4);

  // Esc closes only this message and does not leave the editor.
  HeadlessSession back(std::string(kAllZero) + " <Esc>");
  RunEditor(back);
  EXPECT_EQ(back.Row(25), kEditorKeyLine) << "Esc goes back to the editor";
  EXPECT_EQ(back.Text(1, 67, 11), "<F1> - Help");
  EXPECT_EQ(back.Text(6, 55, 3), " 0 ") << "the values stay as typed";
  EXPECT_EQ(back.CellAt(6, 51).bg, 4) << "and so does the field";
  EXPECT_EQ(back.ReadFile("QUIZDRIL.DAT"), FileOf(kDefaultLines));
}

TEST(SetupEditing, EnterWithNothingChangedAsksNothing) {
  // The second list types 10 over 10 in Sets and Prbs: what counts is whether the values differ,
  // not whether keys were pressed.
  for (const char* keys : {"<Enter> <Enter>", "<Enter> 1 0 <Right> 1 0 <Enter>"}) {
    HeadlessSession s(keys);
    RunEditor(s);
    EXPECT_EQ(s.Row(25), kEditorKeyLine) << keys << ": no save prompt";
    EXPECT_EQ(s.Text(1, 67, 11), "<F1> - Help") << keys << ": still editing";
  }
}

TEST(SetupEditing, ColourLineSavesItsColour) {
  // Up from the first line wraps to the colour line, which holds one value.
  HeadlessSession s("<Up> <Enter> 5 <Enter> Y");
  RunEditor(s);
  EXPECT_EQ(s.ReadFile("QUIZDRIL.DAT"), FileOf(With(6, "\"Color\",5")));
  EXPECT_EQ(s.Text(11, 16, 1), "5");
}

}  // namespace
}  // namespace qd
