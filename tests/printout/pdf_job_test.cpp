// A teacher's prints through the whole program: the PDF printer of the headless front end.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "support/drill_fixture.h"
#include "support/file_bytes.h"
#include "support/headless_session.h"
#include "support/printout_files.h"

namespace qd {
namespace {

namespace fs = std::filesystem;
using test::PageCount;
using test::Printouts;

// Lists the printouts present at the moment of the call, each on a new line, for the end of a
// failure message.
std::string Listing() {
  std::string all;
  for (const std::string& name : Printouts()) all += "\n  " + name;
  return all.empty() ? " (none)" : all;
}

// Print > Addition, prepare, 10 across and 5 down (two sheets), print.
constexpr const char* kPrintAddition = "<F10> <Right> <Enter> A <Enter> N 1 0 <Enter> 5 <Enter> P";

// 100 problems at 50 a page fill two sheets. The second P, after the wait, prints the answer
// sheet, which must join the same PDF as its third page instead of starting another.
TEST(PdfJob, AWorksheetWithItsAnswerSheetIsOnePdfNamedForItHoweverLongTheTeacherWaits) {
  test::ScopedTempDir dir;
  const std::string keys = std::string(kPrintAddition) + " <wait 20> P";
  std::string err;
  // The command goes through a shell, so the keys stand in single quotes; bare < and > would be
  // taken as redirections. The relative file names resolve in the current directory, which is why
  // the temporary directory is set up first.
  ASSERT_EQ(test::RunBinary("--headless --printer pdf --date 12-21-2026 --time 09:31:40 --keys '" +
                                keys + "' > paths.txt",
                            &err),
            0)
      << err;
  const std::set<std::string> printouts = Printouts();
  ASSERT_EQ(printouts.size(), 1u) << Listing();
  const std::string name = *printouts.begin();
  // The time is cut to the minute and written with a dot, 09:31:40 becoming 09.31. The three
  // digits at the end are left open.
  EXPECT_TRUE(
      std::regex_match(name, std::regex(R"(2026-12-21 09\.31 Addition worksheet \d{3}\.pdf)")))
      << name;
  EXPECT_EQ(PageCount(test::ReadFile("printouts/" + name)), 3)
      << "two worksheet pages and the answer sheet";
  EXPECT_EQ(test::ReadFile("paths.txt"), (fs::current_path() / "printouts" / name).string() + "\n")
      << "the headless mode names each printout on standard output, by its absolute path";
}

TEST(PdfJob, APrintoutInAFolderOfItsOwnIsNamedByItsAbsolutePath) {
  test::ScopedTempDir dir;
  std::string err;
  ASSERT_EQ(test::RunBinary("--headless --printer pdf --folder class --keys '" +
                                std::string(kPrintAddition) + " P' > paths.txt",
                            &err),
            0)
      << err;
  const std::string path = test::ReadFile("paths.txt");
  const std::string folder = (fs::current_path() / "class" / "printouts/").string();
  EXPECT_TRUE(path.starts_with(folder)) << path;
  // The last character is the line feed after the path and must go before the file can be found.
  // With two printouts listed, a line feed would remain inside the string and the check would
  // fail.
  EXPECT_TRUE(fs::exists(path.substr(0, path.size() - 1))) << path;
}

TEST(PdfJob, AnUnwritablePrintoutsFolderShowsPrinterNotReady) {
  test::ScopedTempDir dir;
  // An ordinary file takes the folder's name, so no folder can be made there and no PDF can be
  // written into it.
  test::WriteFile("printouts", "not a folder");
  const std::string keys = "<F10> <Right> <Enter> A <Enter> P <text error.txt>";
  // The failure belongs to the screen, where the teacher can deal with it, so the program still
  // ends with status 0.
  ASSERT_EQ(test::RunBinary("--headless --printer pdf --keys '" + keys + "'"), 0);
  const std::string screen = test::ReadFile("error.txt");
  EXPECT_NE(screen.find("PRINTER NOT READY"), std::string::npos) << screen;
}

TEST(PdfJob, AFullDiskShowsPrinterNotReadyAndLeavesNoPdfNotEvenAnEmptyOne) {
  test::ScopedTempDir dir;
  // Files of the run may grow to 6 KiB (12 blocks of 512 bytes): the setup and header files and
  // the screen dump fit, a PDF with its font does not, so its writes fail as on a full disk.
  const std::string keys = std::string(kPrintAddition) + " P <text error.txt>";
  // (A write past the limit fails with EFBIG once the signal it raises is ignored.)
  const std::string command = "trap '' XFSZ; ulimit -f 12; exec '" + std::string(QD_BINARY) +
                              "' --headless --printer pdf --keys '" + keys +
                              "' > paths.txt 2> err.txt";
  // This runs its own shell because the ignored signal and the size limit must be set in the very
  // process that becomes the program; both survive exec. The command stands in double quotes and
  // holds single-quoted parts, so the keys may contain neither kind of quote.
  ASSERT_EQ(std::system(("sh -c \"" + command + "\"").c_str()), 0) << test::ReadFile("err.txt");
  const std::string screen = test::ReadFile("error.txt");
  EXPECT_NE(screen.find("PRINTER NOT READY"), std::string::npos) << screen;
  EXPECT_TRUE(Printouts().empty()) << Listing();
  // A path is announced only for a PDF that was really made, so a caller reading standard output
  // never gets the name of a missing file.
  EXPECT_EQ(test::ReadFile("paths.txt"), "");
  EXPECT_NE(test::ReadFile("err.txt").find("Not printed: cannot write the printout"),
            std::string::npos)
      << test::ReadFile("err.txt");
}

// The fault is switched on after the worksheet's P and before the next one. Once it is cleared,
// Space on the error screen repeats the step that failed.
TEST(PdfJob, InjectedFaultsInThePdfsStepsShowTheErrorAndARepeatPrints) {
  test::ScopedTempDir dir;
  // The worksheet's printer lines all pass; the fault then fails the PDF's own steps.
  const std::string keys = std::string(kPrintAddition) +
                           " <printer-fault 25> P <text error.txt> <printer-ok> <Space> "
                           "<text after.txt>";
  std::string err;
  ASSERT_EQ(test::RunBinary("--headless --printer pdf --keys '" + keys + "'", &err), 0) << err;
  EXPECT_NE(test::ReadFile("error.txt").find("PRINTER NOT READY"), std::string::npos);
  // Exactly one file also shows that the failed attempt left nothing behind beside the repeat's
  // PDF.
  EXPECT_EQ(Printouts().size(), 1u) << "the repeat made the PDF:" << Listing();
}

// A form feed alone puts no text on a page, so there is nothing to make a PDF of. The wait comes
// before Esc so that a printout ended by idleness would have had time to appear.
TEST(PdfJob, EjectPageFromTheCodeMenuMakesNoPdf) {
  test::ScopedTempDir dir;
  test::WriteFile("QUIZDRIL.PRN", "Epson\r\nEject Page,12\r\n");
  // Utilitys > Printer > "Eject Page", then the printer is left idle long enough.
  const std::string keys = "<F10> <Right> <Right> <Enter> <Down> <Enter> <Enter> <wait 5> <Esc>";
  ASSERT_EQ(test::RunBinary("--headless --printer pdf --printer-out out.prn --keys '" + keys +
                            "' > paths.txt"),
            0);
  EXPECT_EQ(test::ReadFile("out.prn"), "\f") << "the form feed went to the printer";
  EXPECT_TRUE(Printouts().empty()) << Listing();
  EXPECT_EQ(test::ReadFile("paths.txt"), "");
}

TEST(PdfJob, TheInstalledPclA4PrinterGivesA4Pages) {
  test::ScopedTempDir dir;
  test::WriteFile("QUIZDRIL.PRN",
                  "PCL laser, ^A4\r\n"
                  "Set Page,27,38,108,50,54,65,27,38,108,48,79,27,38,108,54,68,27,38,108,48,69,27,"
                  "38,108,54,54,70\r\n");
  const std::string keys = "<F10> <Right> <Enter> A <Enter> P <Esc>";
  ASSERT_EQ(test::RunBinary("--headless --printer pdf --keys '" + keys + "' > /dev/null"), 0);
  // This must stop the test when nothing was printed, because the next line dereferences the first
  // element of the set.
  ASSERT_EQ(Printouts().size(), 1u) << Listing();
  const std::string pdf = test::ReadFile("printouts/" + *Printouts().begin());
  // A4 is 210 mm wide, about 595.28 points, so the search stops after 595.2 and leaves the
  // rounding open. Letter is 612 by 792 points.
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 595.2"), std::string::npos) << "A4 paper";
  EXPECT_EQ(pdf.find("/MediaBox [ 0 0 612 792"), std::string::npos) << "no Letter page";
}

// A drill of three sets of four, one try, the first problem missed (7 + 5 answered 13).
constexpr const char* kDrillKeys =
    "<Enter> x 1 3 <Space> 1 2 1 2 1 2 <Space> 1 2 1 2 1 2 1 2 <Space> 1 2 1 2 1 2 1 2 <Space>";

// The key script fits these numbers only. With one try, the wrong 13 is not asked again: a Space
// passes it, three answers of 12 finish the set of four, and another Space leads to the next set.
// Changing sets, prbs or trys would send the digits to the wrong screens.
void WriteDrillSetup() {
  test::DrillSetup setup;
  setup.sets = 3;
  setup.prbs = 4;
  setup.trys = 1;
  setup.sond = 0;
  test::WriteFile("QUIZDRIL.DAT", test::SetupFileWith(1, setup));
}

TEST(PdfJob, TheResultReportCarriesThePupilsNameAndIsNamedResults) {
  test::ScopedTempDir dir;
  WriteDrillSetup();
  const std::string keys = std::string(kDrillKeys) + " P";
  std::string err;
  ASSERT_EQ(test::RunBinary("--headless --printer pdf --pupil 'Zoë Brown' --printer-out out.prn "
                            "--keys '" +
                                keys + "' > paths.txt",
                            &err),
            0)
      << err;
  const std::string bytes = test::ReadFile("out.prn");
  // The name arrives as UTF-8 but is printed in code page 437, where ë is the single byte 89. The
  // 9 characters of the name and the 31 blanks after it fill a field of 40, so the date keeps its
  // column whatever the length of the name.
  const std::string name_line =
      std::string(9, ' ') + "NAME Zo\x89 Brown" + std::string(31, ' ') + "   01-01-2026\r\n";
  EXPECT_NE(bytes.find(name_line), std::string::npos) << bytes.substr(0, 200);
  ASSERT_EQ(Printouts().size(), 1u) << Listing();
  EXPECT_TRUE(std::regex_match(*Printouts().begin(),
                               std::regex(R"(2026-01-01 12\.\d\d Results \d{3}\.pdf)")))
      << *Printouts().begin();
}

TEST(PdfJob, EveryFinishedSetAndTheDrillsTotalsGoToResultsCsv) {
  test::ScopedTempDir dir;
  WriteDrillSetup();
  std::string err;
  ASSERT_EQ(
      test::RunBinary("--headless --pupil 'Ann \"Jo\", B' --keys '" + std::string(kDrillKeys) + "'",
                      &err),
      0)
      << err;
  const std::string csv = test::ReadFile("RESULTS.CSV");
  // The pupil's name has quotes and a comma, so its field is quoted and the inner quotes are
  // doubled. In the asked column x marks the miss and 1 an answer right at the first try. The
  // totals row adds up the sets: 3 + 4 + 4 = 11 right of 12, which is 91.7 percent. Minutes and
  // seconds are left open because they depend on the run.
  const std::regex rows(
      "date,time,pupil,operation,quiz_mode,set,problems,right,score,seconds,missed,asked,ranges\r\n"
      "2026-01-01,12:\\d\\d:\\d\\d,\"Ann \"\"Jo\"\", B\",Add,1,1,4,3,75.0,,7\\+5=12,"
      "7\\+5:x 7\\+5:1 7\\+5:1 7\\+5:1,Upper 7-7 Lower 5-5\r\n"
      "2026-01-01,12:\\d\\d:\\d\\d,\"Ann \"\"Jo\"\", B\",Add,1,2,4,4,100.0,,,"
      "7\\+5:1 7\\+5:1 7\\+5:1 7\\+5:1,Upper 7-7 Lower 5-5\r\n"
      "2026-01-01,12:\\d\\d:\\d\\d,\"Ann \"\"Jo\"\", B\",Add,1,3,4,4,100.0,,,"
      "7\\+5:1 7\\+5:1 7\\+5:1 7\\+5:1,Upper 7-7 Lower 5-5\r\n"
      "2026-01-01,12:\\d\\d:\\d\\d,\"Ann \"\"Jo\"\", B\",Add,1,total,12,11,91.7,,7\\+5=12,"
      "7\\+5:x( 7\\+5:1){11},Upper 7-7 Lower 5-5\r\n");
  EXPECT_TRUE(std::regex_match(csv, rows)) << csv;

  // A second drill appends, without a second header row.
  ASSERT_EQ(test::RunBinary("--headless --keys '" + std::string(kDrillKeys) + "'"), 0);
  const std::string both = test::ReadFile("RESULTS.CSV");
  EXPECT_TRUE(both.starts_with(csv));
  // One header row and, for each of the two drills, three set rows and a totals row: 1 + 4 + 4 = 9
  // line ends.
  EXPECT_EQ(std::count(both.begin(), both.end(), '\n'), 9) << both;
  // The search starts at the old length, so only a row of the second drill can match.
  EXPECT_NE(both.find(",,Add,1,total,12,11,91.7,,7+5=12,7+5:x", csv.size()), std::string::npos)
      << "no pupil without --pupil:\n"
      << both;
}

TEST(PdfJob, AResultsFileThatCannotBeWrittenIsSaidOnStderrAndTheDrillGoesOn) {
  test::ScopedTempDir dir;
  WriteDrillSetup();
  // A directory of that name cannot be opened for writing, so every attempt to add a row fails.
  fs::create_directory("RESULTS.CSV");
  std::string err;
  ASSERT_EQ(
      test::RunBinary("--headless --keys '" + std::string(kDrillKeys) + " <text end.txt>'", &err),
      0);
  EXPECT_NE(err.find("cannot write RESULTS.CSV"), std::string::npos) << err;
  // The totals screen comes after the last set, so reaching it shows that no failed write stopped
  // the drill.
  EXPECT_NE(test::ReadFile("end.txt").find("TOTALS"), std::string::npos)
      << test::ReadFile("end.txt");
}

TEST(PdfJob, ABadPupilNameIsAUsageError) {
  test::ScopedTempDir dir;
  // The names are refused for a control character, a character outside the accepted set, a byte
  // that is not valid UTF-8, and a length of 41, one more than the 40 columns of the report's name
  // field. Each brings its own single quotes for the shell.
  for (const char* name : {"'a\tb'", "'\xe2\x98\xba smile'", "'x\xff'",
                           "'12345678901234567890123456789012345678901'"}) {
    std::string err;
    EXPECT_EQ(test::RunBinary(std::string("--headless --keys '' --pupil ") + name, &err), 2)
        << name;
    EXPECT_TRUE(err.starts_with("quizdrill: --pupil wants")) << err;
    // One line end means that the message is a single line, with no longer help text after it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

}  // namespace
}  // namespace qd
