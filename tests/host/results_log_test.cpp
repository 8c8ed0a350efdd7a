// RESULTS.CSV: the rows, their quoting, and the file they are appended to.
#include "host/results_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "host/pupil_name.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace qd {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScopedTempDir;

TEST(ResultsLog, QuotesFieldsAsRfc4180Says) {
  struct Case {
    std::vector<std::string> fields;
    const char* record;
  };
  const std::vector<Case> cases{
      {{"a", "b"}, "a,b\r\n"},
      {{"Smith, Ann"}, "\"Smith, Ann\"\r\n"},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
      {{"two\nlines", ""}, "\"two\nlines\",\r\n"},
      {{"Zoë", "7+5=12 9-3=6"}, "Zoë,7+5=12 9-3=6\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvRecord(c.fields), c.record);
}

TEST(ResultsLog, ARowHasTheDateTimePupilResultProblemsAskedAndRanges) {
  DrillResult set{Operation::kMultiply, QuizMode::kSpeedTest, 2, 2, 1, 50.0f, 41, "7x8=56"};
  set.asked = {{6, 'x', 7, 42, 1, true, 1.5}, {7, 'x', 8, 56, 1, false, 3.0}};
  set.ranges = "Upper 1-9 Lower 1-9";
  EXPECT_EQ(ResultRow(set, "Ann", "12-21-2026", 9 * 3600 + 31 * 60 + 5.7),
            "2026-12-21,09:31:05,Ann,Multiply,3,2,2,1,50.0,41,7x8=56,6x7:1 7x8:x,"
            "Upper 1-9 Lower 1-9\r\n");
  DrillResult total{Operation::kVariety, QuizMode::kUntimed, 0, 400, 328, 82.0f, std::nullopt, ""};
  EXPECT_EQ(ResultRow(total, "", "01-01-2026", 0),
            "2026-01-01,00:00:00,,Variety,1,total,400,328,82.0,,,,\r\n");
}

TEST(ResultsLog, TheAskedFieldGivesTheTryThatWasRightOrX) {
  const std::vector<AskedProblem> asked{{7, '+', 5, 12, 1, true, 2.0},
                                        {8, '+', 6, 14, 2, true, 4.0},
                                        {9, '+', 9, 18, 3, false, 9.0},
                                        {12, '/', 4, 3, 0, false, 5.0},
                                        {9, '-', 3, 6, 9, true, 30.0}};
  EXPECT_EQ(AskedText(asked), "7+5:1 8+6:2 9+9:x 12/4:x 9-3:9");
  EXPECT_EQ(AskedText({}), "");
}

TEST(ResultsLog, AFileWithTheOldElevenColumnsKeepsItsHeaderAndGetsWholeRows) {
  ScopedTempDir dir;
  const std::string old_file =
      "date,time,pupil,operation,quiz_mode,set,problems,right,score,seconds,missed\r\n"
      "2025-06-01,10:00:00,Ann,Add,1,total,10,10,100.0,,\r\n";
  test::WriteFile(kResultsFile, old_file);
  DrillResult set{Operation::kAdd, QuizMode::kUntimed, 1, 1, 1, 100.0f, std::nullopt, ""};
  set.asked = {{2, '+', 3, 5, 1, true, 1.0}};
  set.ranges = "Upper 1-9 Lower 1-9";
  ASSERT_EQ(AppendResultRow(ResultRow(set, "Ann", "12-21-2026", 0)), "");
  EXPECT_EQ(ReadFile(kResultsFile),
            old_file + "2026-12-21,00:00:00,Ann,Add,1,1,1,1,100.0,,,2+3:1,Upper 1-9 Lower 1-9\r\n")
      << "no second header; the first eleven fields as before";
}

TEST(ResultsLog, ANameThatASpreadsheetWouldTakeForAFormulaIsWrittenAsText) {
  struct Case {
    const char* pupil;
    const char* field;
  };
  const Case cases[] = {
      {"=HYPERLINK(\"http://x.example/\",\"click\")",
       "\"'=HYPERLINK(\"\"http://x.example/\"\",\"\"click\"\")\""},
      {"=1+2", "'=1+2"},
      {"+31 6", "'+31 6"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"Ann-Marie", "Ann-Marie"},
      {"O'Neil", "O'Neil"},
  };
  const DrillResult set{Operation::kAdd, QuizMode::kUntimed, 1, 10, 9, 90.0f, std::nullopt, ""};
  for (const Case& c : cases) {
    EXPECT_EQ(ResultRow(set, c.pupil, "01-01-2026", 0),
              std::string("2026-01-01,00:00:00,") + c.field + ",Add,1,1,10,9,90.0,,,,\r\n");
  }
}

TEST(ResultsLog, ARowAfterALastLineWithoutItsLineEndStartsOnALineOfItsOwn) {
  ScopedTempDir dir;
  test::WriteFile(kResultsFile, ResultsHeader() + "2026-01-01,a,75");
  ASSERT_EQ(AppendResultRow("row 2\r\n"), "");
  EXPECT_EQ(ReadFile(kResultsFile), ResultsHeader() + "2026-01-01,a,75\r\nrow 2\r\n");
  ASSERT_EQ(AppendResultRow("row 3\r\n"), "");
  EXPECT_EQ(ReadFile(kResultsFile), ResultsHeader() + "2026-01-01,a,75\r\nrow 2\r\nrow 3\r\n")
      << "a file that ends in a line end gets none added";
}

TEST(ResultsLog, TheHeaderRowComesOnceWhenTheFileIsMade) {
  ScopedTempDir dir;
  ASSERT_EQ(AppendResultRow("row 1\r\n"), "");
  ASSERT_EQ(AppendResultRow("row 2\r\n"), "");
  EXPECT_EQ(ReadFile(kResultsFile), ResultsHeader() + "row 1\r\nrow 2\r\n");
}

TEST(ResultsLog, RefusesLinksAndSpecialFilesWithoutWaiting) {
  ScopedTempDir dir;
  test::WriteFile("precious.txt", "precious");
  fs::create_symlink("precious.txt", kResultsFile);
  EXPECT_NE(AppendResultRow("row\r\n"), "");
  EXPECT_EQ(ReadFile("precious.txt"), "precious") << "a link is never followed";
  fs::remove(kResultsFile);
  ASSERT_EQ(::mkfifo(kResultsFile, 0666), 0);
  EXPECT_NE(AppendResultRow("row\r\n").find("it is a FIFO"), std::string::npos)
      << "a FIFO without a reader: refused at once, saying what is there";
  // With a reader on the FIFO it opens, and is refused as not a plain file.
  const int reader = ::open(kResultsFile, O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_NE(AppendResultRow("row\r\n").find("not a plain file"), std::string::npos);
  char buffer[64];
  EXPECT_LE(::read(reader, buffer, sizeof buffer), 0) << "nothing was written into it";
  ::close(reader);
}

TEST(PupilName, IsPrintableAndFitsTheNameLine) {
  struct Case {
    std::string text;
    bool ok;
    std::string cp437;
  };
  const std::vector<Case> cases{
      {"Ann Smith", true, "Ann Smith"},
      {"  Ann Smith ", true, "Ann Smith"},
      {"", false, ""},
      {"   ", false, ""},
      {"\xc0\xa2", false, ""},          // an overlong quote
      {"x\xe0\x80\xbd", false, ""},     // an overlong "="
      {"\xed\xa0\x80", false, ""},      // a surrogate half
      {"\xf4\x90\x80\x80", false, ""},  // past the last code point
      {"Zoë Müller", true, "Zo\x89 M\x81ller"},
      {std::string(40, 'x'), true, std::string(40, 'x')},
      {std::string(41, 'x'), false, ""},
      {"tab\there", false, ""},
      {"esc\x1b[2J", false, ""},
      {"\xe2\x98\xba", false, ""},  // a smiling face: code 1 on the PC, a control code on paper
      {"bad \xff", false, ""},
      {"中文", false, ""},
  };
  for (const Case& c : cases) {
    PupilName name;
    const std::string error = ParsePupilName(c.text, name);
    EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
    if (c.ok) {
      EXPECT_EQ(name.cp437, c.cp437) << c.text;
      EXPECT_EQ(Utf8ToCp437(name.utf8), c.cp437) << c.text;
    }
  }
}

}  // namespace
}  // namespace qd
