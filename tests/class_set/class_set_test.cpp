// Class sets: quizdrill --worksheets, the command line and what it makes.
#include "class_set/class_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "class_set/class_set_host.h"
#include "console/console.h"
#include "printing/print_worksheet.h"
#include "program/context.h"
#include "setup/setup_file.h"
#include "support/file_bytes.h"
#include "support/headless_session.h"
#include "support/printout_files.h"

namespace qd {
namespace {

namespace fs = std::filesystem;
using test::PageCount;

// A class set made in the current folder (--folder .), the test's temporary folder.
int RunSet(std::vector<std::string> args, std::string& out, std::string& err) {
  args.insert(args.end(), {"--folder", "."});
  std::ostringstream o, e;
  const int status = RunClassSet(args, o, e);
  out = o.str();
  err = e.str();
  return status;
}

// The numbers of the "NNN-1" heading lines, in order ("      478-1" or "ANSWER SHEET  478-1").
std::vector<std::string> FirstPageNumbers(const std::string& bytes, const std::string& before) {
  std::vector<std::string> numbers;
  const std::regex line(before + R"((\d{3})-1)");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), line);
       it != std::sregex_iterator(); ++it) {
    numbers.push_back((*it)[1]);
  }
  return numbers;
}

TEST(ClassSet, BadArgumentsGetOneClearLineAndExit2) {
  const std::vector<std::vector<std::string>> cases{
      {"--worksheets"},
      {"--worksheets", "addition"},
      {"--worksheets", "add", "--sheets", "0"},
      {"--worksheets", "add", "--sheets", "201"},
      {"--worksheets", "add", "--sheets", "3x"},
      {"--worksheets", "add", "--sheets"},
      {"--worksheets", "add", "--out", ""},
      {"--worksheets", "add", "--paper", "legal"},
      {"--worksheets", "add", "--seed", "x"},
      {"--worksheets", "add", "--seed", "-1"},
      {"--worksheets", "add", "--seed", "1000000"},
      {"--worksheets", "add", "--no-answers=yes"},
      {"--worksheets", "add", "--worksheets", "divide"},
      {"--worksheets", "add", "--keys", "x"},
      {"--worksheets", "add", "--scale", "2"},
      {"--worksheets", "add", "extra"},
      {"--sheets", "3", "--worksheets=multiply", "--printer", "lp"},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    test::ScopedTempDir dir;
    std::string out, err;
    EXPECT_EQ(RunSet(args, out, err), 2) << joined;
    EXPECT_TRUE(err.starts_with("quizdrill: ")) << joined << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << joined << ": " << err;
    EXPECT_EQ(out, "") << joined;
    EXPECT_FALSE(fs::exists("printouts")) << joined;
  }
}

TEST(ClassSet, ThirtySheetsHaveSheetNumbersOfTheirOwnAndTheirAnswersInTheSameOrder) {
  test::ScopedTempDir dir;
  test::WriteFile("QUIZDRIL.HDR", "Class 4B" + std::string(62, ' ') + "\r\n");
  ClassSetHost host(ClassSetStartTick(std::nullopt));
  Console console(host);
  Context ctx(console);
  const ClassSetBytes set = PrintClassSet(ctx, host, Operation::kAdd, 30, true);
  ASSERT_EQ(set.error, "");
  ASSERT_EQ(set.worksheets.size(), 30u);
  ASSERT_EQ(set.answers.size(), 30u);
  EXPECT_EQ(std::set<int16_t>(set.sheet_numbers.begin(), set.sheet_numbers.end()).size(), 30u)
      << "no two sheets alike";
  std::set<std::string> problem_sets;
  for (size_t i = 0; i < 30; ++i) {
    const std::string number = std::to_string(set.sheet_numbers[i]);
    EXPECT_EQ(FirstPageNumbers(set.worksheets[i], "\r\n      "), std::vector<std::string>{number});
    EXPECT_NE(set.worksheets[i].find("      Class 4B"), std::string::npos) << "the active header";
    EXPECT_EQ(FirstPageNumbers(set.answers[i], "ANSWER SHEET  "), std::vector<std::string>{number})
        << "answer sheet " << i + 1 << " belongs to worksheet " << i + 1;
    // The problems of the sheet: its bytes without the heading lines.
    problem_sets.insert(set.worksheets[i].substr(set.worksheets[i].find(number + "-1") + 5));
  }
  EXPECT_GT(problem_sets.size(), 25u) << "each sheet is generated afresh";
}

// The worksheets of one class set of `sheets` addition sheets whose clock starts at `start_tick`,
// each without its heading lines (which hold the sheet number): the problems alone.
std::vector<std::string> SheetsOfASet(std::uint32_t start_tick, Operation operation, int sheets) {
  ClassSetHost host(start_tick);
  Console console(host);
  Context ctx(console);
  const ClassSetBytes set = PrintClassSet(ctx, host, operation, sheets, false);
  EXPECT_EQ(set.error, "");
  std::vector<std::string> problems;
  for (size_t i = 0; i < set.worksheets.size(); ++i) {
    const std::string number = std::to_string(set.sheet_numbers[i]) + "-1";
    problems.push_back(set.worksheets[i].substr(set.worksheets[i].find(number) + 5));
  }
  return problems;
}

size_t Shared(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::count_if(a.begin(), a.end(), [&](const std::string& s) {
    return std::find(b.begin(), b.end(), s) != b.end();
  });
}

TEST(ClassSet, SetsMadeOneAfterAnotherShareNoSheets) {
  // Given three sets of 30 made one after another, as a teacher makes them for three classes
  test::ScopedTempDir dir;
  std::vector<std::vector<std::string>> sets;
  for (int n = 0; n < 3; ++n) {
    sets.push_back(SheetsOfASet(ClassSetStartTick(std::nullopt), Operation::kAdd, 30));
  }
  // Then no two share a sheet (for the same clock start they would share every one)
  EXPECT_EQ(Shared(sets[0], sets[1]), 0u);
  EXPECT_EQ(Shared(sets[0], sets[2]), 0u);
  EXPECT_EQ(Shared(sets[1], sets[2]), 0u);
}

TEST(ClassSet, ASeedMakesTheSameSetEachTimeAndAnotherSeedAnotherSet) {
  test::ScopedTempDir dir;
  const auto first = SheetsOfASet(ClassSetStartTick(4711), Operation::kSubtract, 10);
  EXPECT_EQ(SheetsOfASet(ClassSetStartTick(4711), Operation::kSubtract, 10), first);
  EXPECT_EQ(Shared(SheetsOfASet(ClassSetStartTick(4712), Operation::kSubtract, 10), first), 0u)
      << "the next seed starts another set, not the same one a tick later";
}

TEST(ClassSet, TheSeedOptionReachesTheSet) {
  test::ScopedTempDir dir;
  std::string first, second, other, err;
  ASSERT_EQ(RunSet({"--worksheets", "add", "--seed", "12", "--out", "-"}, first, err), 0) << err;
  ASSERT_EQ(RunSet({"--worksheets", "add", "--seed", "12", "--out", "-"}, second, err), 0) << err;
  ASSERT_EQ(RunSet({"--worksheets", "add", "--seed", "999999", "--out", "-"}, other, err), 0);
  // The PDFs differ only in when they were made.
  const auto undated = [](const std::string& pdf) {
    return std::regex_replace(pdf, std::regex(R"(/CreationDate \(D:\d+Z\))"), "");
  };
  EXPECT_EQ(undated(first), undated(second));
  EXPECT_NE(undated(first), undated(other));
}

TEST(ClassSet, EachSheetIsWhatTheMenusPrintMakes) {
  // The class set prints a sheet as the pages, then later the answer sheet, of a worksheet;
  // with the same clock both ways give the same bytes.
  std::vector<WorksheetProblem> problems;
  for (int n = 1; n <= 40; ++n) {
    auto upper = static_cast<int16_t>(10 + n), lower = static_cast<int16_t>(n % 7);
    problems.push_back({upper, lower, '-', ExactAnswer(upper, lower, '-')});
  }
  const std::string codes = "P\r\nSet Page,27,38,108,50,54,65\r\n";
  test::HeadlessSession menu("P");
  menu.WriteFile("QUIZDRIL.PRN", codes);
  menu.Run([&](Context& ctx) {
    PrintWorksheet(ctx, Operation::kSubtract, problems, {4, 5, AnswerLine::kUnderline}, 2);
  });

  test::HeadlessSession pieces("");
  pieces.WriteFile("QUIZDRIL.PRN", codes);
  pieces.Run([&](Context& ctx) {
    ASSERT_TRUE(PrintWorksheetPagesOnly(ctx, Operation::kSubtract, problems,
                                        {4, 5, AnswerLine::kUnderline}, 2));
    ASSERT_TRUE(PrintAnswerSheetOnly(ctx, Operation::kSubtract, problems, {4, 5}, 2));
  });
  EXPECT_EQ(pieces.PrinterBytes(), menu.PrinterBytes());
  EXPECT_NE(menu.PrinterBytes().find("ANSWER SHEET"), std::string::npos);
}

TEST(ClassSet, TheCommandWritesOnePdfNamedForTheSetAndSaysWhere) {
  test::ScopedTempDir dir;
  std::string out, err;
  ASSERT_EQ(RunSet({"--worksheets", "multiply", "--sheets", "4"}, out, err), 0) << err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("printouts")) {
    names.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(std::regex_match(
      names[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d\.\d\d 4 Multiplication worksheets\.pdf)")))
      << names[0];
  EXPECT_EQ(out, (fs::current_path() / "printouts" / names[0]).string() + "\n")
      << "the path is absolute";
  // The default setup line has 2 sets of 10: one page each, and one answer page each.
  EXPECT_EQ(PageCount(test::ReadFile("printouts/" + names[0])), 8);
}

TEST(ClassSet, NoAnswersAndOutChooseWhatAndWhere) {
  test::ScopedTempDir dir;
  test::WriteFile("set.pdf", "%PDF-1.5 an old class set");
  std::string out, err;
  ASSERT_EQ(RunSet({"--worksheets", "divide", "--sheets", "2", "--no-answers", "--out", "set.pdf",
                    "--paper", "a4"},
                   out, err),
            0)
      << err;
  EXPECT_EQ(out, (fs::current_path() / "set.pdf").string() + "\n");
  const std::string pdf = test::ReadFile("set.pdf");
  EXPECT_EQ(PageCount(pdf), 2) << "two worksheets, no answer sheets";
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 595.2"), std::string::npos);
  EXPECT_FALSE(fs::exists("printouts"));
}

TEST(ClassSet, OutReplacesOnlyAPdfAndLeavesAnythingElseThereNamingIt) {
  struct Case {
    const char* what;
    const char* out;
    void (*plant)();
    const char* said;
  };
  const Case cases[] = {
      {"the record of results", "RESULTS.CSV",
       [] { test::WriteFile("RESULTS.CSV", "date,time,pupil\r\n"); }, "is not a PDF"},
      {"the setup file", "QUIZDRIL.DAT",
       [] { test::WriteFile("QUIZDRIL.DAT", DefaultSetupFileBytes()); }, "is not a PDF"},
      {"a link to a PDF", "link.pdf",
       [] {
         test::WriteFile("real.pdf", "%PDF-1.5 kept");
         fs::create_symlink("real.pdf", "link.pdf");
       },
       "is a link"},
      {"a FIFO", "fifo.pdf", [] { ASSERT_EQ(::mkfifo("fifo.pdf", 0644), 0); },
       "is not a plain file"},
      {"a folder", "folder.pdf", [] { fs::create_directory("folder.pdf"); }, "is not a plain file"},
      {"a device", "/dev/null", [] {}, "is not a plain file"},
      {"an empty file", "empty.pdf", [] { test::WriteFile("empty.pdf", ""); }, "is not a PDF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScopedTempDir dir;
    c.plant();
    const fs::file_status before = fs::symlink_status(c.out);
    const std::string bytes = fs::is_regular_file(before) ? test::ReadFile(c.out) : "";
    std::string out, err;

    EXPECT_EQ(RunSet({"--worksheets", "add", "--out", c.out}, out, err), 1);

    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_NE(err.find(c.out), std::string::npos) << "the message names the file: " << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_EQ(out, "");
    EXPECT_EQ(fs::symlink_status(c.out).type(), before.type());
    if (fs::is_regular_file(before)) {
      EXPECT_EQ(test::ReadFile(c.out), bytes);
    }
  }
}

TEST(ClassSet, OutDashWritesThePdfToStandardOutput) {
  test::ScopedTempDir dir;
  std::string out, err;
  ASSERT_EQ(RunSet({"--worksheets", "add", "--out", "-"}, out, err), 0) << err;
  EXPECT_TRUE(out.starts_with("%PDF-"));
  EXPECT_EQ(PageCount(out), 2) << "one worksheet of the default 100 problems, one answer sheet";
  EXPECT_FALSE(fs::exists("-"));
  EXPECT_FALSE(fs::exists("printouts"));
}

TEST(ClassSet, OutTakesAnyNameTheFolderCanHold) {
  test::ScopedTempDir dir;
  const std::string name = std::string(251, 'n') + ".pdf";  // 255 characters, the longest
  std::string out, err;
  ASSERT_EQ(RunSet({"--worksheets", "add", "--out", name}, out, err), 0) << err;
  EXPECT_TRUE(test::ReadFile(name).starts_with("%PDF-"));
}

TEST(ClassSet, APrintoutsFolderThatIsALinkIsNotWrittenThrough) {
  test::ScopedTempDir dir;
  fs::create_directory("elsewhere");
  fs::create_directory_symlink("elsewhere", "printouts");
  std::string out, err;
  EXPECT_EQ(RunSet({"--worksheets", "add"}, out, err), 1);
  EXPECT_NE(err.find("printouts is a link"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_empty("elsewhere"));
  EXPECT_EQ(out, "");
}

TEST(ClassSet, ASetupFileThatCannotServeSaysWhichFileAndLineIsWrong) {
  struct Case {
    const char* operation;
    std::string file;
    const char* said;
  };
  std::string zero_divisors(DefaultSetupFileBytes());
  const std::string divide = "\"Divide\",10,10,3,5,1,0,1234,1,9,";
  zero_divisors.replace(zero_divisors.find(divide), divide.size(),
                        "\"Divide\",10,10,3,5,1,0,1234,0,0,");
  const Case cases[] = {
      {"add", "", "QUIZDRIL.DAT is empty"},
      {"subtract", "\"Add\",1,2,3\r\n", "QUIZDRIL.DAT line 1 (Add) ends after 4 of its 13 values"},
      {"divide", zero_divisors, "QUIZDRIL.DAT line 4 (Divide): its divisors run from 0 to 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    test::ScopedTempDir dir;
    test::WriteFile("QUIZDRIL.DAT", c.file);
    std::string out, err;
    EXPECT_EQ(RunSet({"--worksheets", c.operation}, out, err), 1);
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_FALSE(fs::exists("printouts"));
  }
}

TEST(ClassSet, AnUnreadableSetupIsTheProgramsErrorOnStderr) {
  test::ScopedTempDir dir;
  fs::create_directory("QUIZDRIL.DAT");
  std::string out, err;
  EXPECT_EQ(RunSet({"--worksheets", "add"}, out, err), 1);
  EXPECT_TRUE(err.starts_with("quizdrill: the worksheets could not be made: ")) << err;
  EXPECT_EQ(out, "");
  EXPECT_FALSE(fs::exists("printouts") && !fs::is_empty("printouts"));
}

}  // namespace
}  // namespace qd
