/*
 * Drives the PDF printer port: printer bytes go in through Write, jobs are ended by EndJob, Tick
 * or Finish, and the outcome is read from the files under printouts/, the return codes and the
 * reports. Port wraps the printer with a fixed clock and a fault hook that counts file steps, so
 * names are predictable and a chosen step can be made to fail. Each test, or each pass of its
 * loop, declares its ScopedTempDir before its Port, so the port is destroyed while the directory
 * still exists. A return of 0 means accepted and 25 not ready.
 */
#include "host/printout/pdf_printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/printout_files.h"
#include "support/temp_dir.h"

namespace qd::printout {
namespace {

namespace fs = std::filesystem;
using qd::test::ReadFile;
using qd::test::ScopedTempDir;
using test::PageCount;
using test::Printouts;

// The MediaBox of every page, in file order.
std::vector<std::string> MediaBoxes(const std::string& pdf) {
  std::vector<std::string> boxes;
  // The lazy group leaves blanks before the closing bracket to the last " *", so "/MediaBox [ 0 0
  // 612 792 ]" yields "0 0 612 792". The regex is a named local because sregex_iterator keeps a
  // pointer to it; a temporary would be gone by the first step.
  const std::regex box(R"(/MediaBox \[ *([^\]]*?) *\])");
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), box); it != std::sregex_iterator();
       ++it) {
    boxes.push_back((*it)[1]);
  }
  return boxes;
}

// Letter in points of 1/72 inch: 8.5 x 72 = 612 and 11 x 72 = 792.
constexpr const char* kLetterBox = "0 0 612 792";
// A4 is 210 mm wide, and 210 / 25.4 x 72 = 595.276. Only the leading digits are given, so the
// comparison by prefix does not depend on how many decimals the PDF carries.
constexpr const char* kA4BoxStart = "0 0 595.2";

const PrintJob kAdditionSheet{PrintJobKind::Worksheet, Operation::kAdd, 478};
// Seconds since midnight: 32400 + 1860 + 12 = 34272, which file names show as 09.31 without the
// seconds.
const JobStamp kMorning{"12-21-2026", 9 * 3600 + 31 * 60 + 12};

// A port on the test's clock, with its reports kept.
struct Port {
  // The hooks capture this, so a Port has to stay where it was constructed; moving it would leave
  // them pointing at the old object.
  explicit Port(PdfPrinterOptions options = {}) {
    port = MakePdfPrinter(options);
    PrinterPortHooks hooks;
    hooks.now = [this] { return now; };
    // From the fail_from-th file step on, every step fails (0: none does).
    hooks.fault = [this] { return ++steps >= fail_from && fail_from > 0 ? fault : 0; };
    hooks.finished = [this](const PrintoutReport& r) { reports.push_back(r); };
    port->SetHooks(std::move(hooks));
  }
  PrinterPort* operator->() { return port.get(); }
  JobStamp now = kMorning;
  // The hook raises steps before it looks at fail_from, so steps are counted even while fail_from
  // is 0. With fail_from 3, steps 1 and 2 pass and 3, 4 and later fail; steps is not reset, so a
  // repeat goes on failing until fail_from is set back to 0.
  long steps = 0, fail_from = 0;
  int fault = 25;
  std::vector<PrintoutReport> reports;
  std::unique_ptr<PrinterPort> port;  // last, so that it goes first and still finds the rest
};

// A worksheet-like job: two worksheet pages and a one-page answer sheet, each ended by a form feed.
void PrintSheetAndAnswers(Port& port) {
  // The first page arrives in two writes, so text has to stay on the same page until its form
  // feed. A failed ASSERT leaves only this helper, not the calling test.
  ASSERT_EQ(port->Write("\r\n\r\n      Class 4B\r\n      478-1\r\n\r\n        12\r\n"), 0);
  ASSERT_EQ(port->Write("      +   5\r\n       \xc4\xc4\xc4\xc4\r\n\f"), 0);
  ASSERT_EQ(port->Write("\r\n\r\n      478-2\r\n        7\r\n\f"), 0);
  ASSERT_EQ(port->Write("\r\n      ANSWER SHEET  478-1  Addition\r\n\r\n       17\f"), 0);
}

TEST(PdfPrinter, AMarkedJobIsOnePdfNamedForWhatItHoldsMadeOnlyAtItsEnd) {
  ScopedTempDir dir;
  Port port;
  port->BeginJob();
  PrintSheetAndAnswers(port);
  port->Tick(0);
  port->Tick(600);  // the teacher waits at the answer-sheet prompt: the job stays open
  EXPECT_TRUE(Printouts().empty())
      << "nothing on disk before the job ends, so a kill leaves nothing";
  ASSERT_EQ(port->EndJob(kAdditionSheet), 0);
  const std::string name = "2026-12-21 09.31 Addition worksheet 478.pdf";
  EXPECT_EQ(Printouts(), std::set<std::string>{name});
  const std::string pdf = ReadFile("printouts/" + name);
  EXPECT_EQ(PageCount(pdf), 3);
  ASSERT_EQ(port.reports.size(), 1u);
  EXPECT_EQ(port.reports[0].message, "Printed: printouts/" + name);
  EXPECT_EQ(port.reports[0].path, "printouts/" + name);
}

TEST(PdfPrinter, ATakenNameGetsANumberAndNothingIsReplaced) {
  ScopedTempDir dir;
  fs::create_directory("printouts");
  qd::test::WriteFile("printouts/2026-12-21 09.31 Headers.pdf", "the teacher's own");
  Port port;
  // The clock stands still, so both copies want the name that is already taken: the first finds it
  // in use and becomes (2), the second finds both and becomes (3).
  for (int copy = 0; copy < 2; ++copy) {
    port->BeginJob();
    ASSERT_EQ(port->Write("HEADER LIST\r\n\f"), 0);
    ASSERT_EQ(port->EndJob({PrintJobKind::Headers, std::nullopt, 0}), 0);
  }
  EXPECT_EQ(ReadFile("printouts/2026-12-21 09.31 Headers.pdf"), "the teacher's own");
  EXPECT_EQ(PageCount(ReadFile("printouts/2026-12-21 09.31 Headers (2).pdf")), 1);
  EXPECT_EQ(PageCount(ReadFile("printouts/2026-12-21 09.31 Headers (3).pdf")), 1);
}

TEST(PdfPrinter, JobsThatShowNothingMakeNoPdf) {
  struct Case {
    const char* name;
    bool marked;
    std::string bytes;
  };
  // The first literal is split after \x1b because a hex escape swallows every hex digit that
  // follows: \x1bC would be read as one character code, not as ESC and C.
  const std::vector<Case> cases{
      {"codes from the code menu", false,
       "\x1b@\x1b"
       "C\x42"},
      {"Eject Page from the code menu", false, "\f"},
      {"a print of codes, blanks and form feeds", true, "\x1b&l26A   \r\n\f\f"},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    Port port;
    if (c.marked) port->BeginJob();
    ASSERT_EQ(port->Write(c.bytes), 0) << c.name;
    if (c.marked) {
      EXPECT_EQ(port->EndJob(kAdditionSheet), 0) << c.name;
    }
    port->Tick(0);
    port->Tick(kIdleSecondsAfterFormFeed + 1);
    port->Finish();
    EXPECT_TRUE(Printouts().empty()) << c.name;
    EXPECT_TRUE(port.reports.empty()) << c.name;
  }
}

TEST(PdfPrinter, BytesOutsideAJobEndAfterIdleTimeOrWhenAJobBegins) {
  ScopedTempDir dir;
  Port port;
  ASSERT_EQ(port->Write("loose text\r\n\f"), 0);
  // Write carries no time, so the idle count starts at the first Tick after it, here at 10.
  port->Tick(10);
  port->Tick(10 + kIdleSecondsAfterFormFeed - 0.5);
  EXPECT_TRUE(Printouts().empty()) << "still within the idle time";
  // The limit itself already counts as idle: at 10 plus the limit the printout is made, half a
  // second earlier it was not.
  port->Tick(10 + kIdleSecondsAfterFormFeed);
  EXPECT_EQ(Printouts(), std::set<std::string>{"2026-12-21 09.31 Printout.pdf"});

  // Loose bytes right before a print are a printout of their own, not a part of the print.
  ASSERT_EQ(port->Write("more loose text\f"), 0);
  port->BeginJob();
  EXPECT_EQ(Printouts().size(), 2u);
  ASSERT_EQ(port->Write("RESULTS\r\n\f"), 0);
  ASSERT_EQ(port->EndJob({PrintJobKind::Results, Operation::kAdd, 512}), 0);
  EXPECT_TRUE(Printouts().contains("2026-12-21 09.31 Results 512.pdf"));
  EXPECT_EQ(PageCount(ReadFile("printouts/2026-12-21 09.31 Results 512.pdf")), 1);
}

TEST(PdfPrinter, PaperComesFromTheOptionThenTheCodesThenTheSystemThenLetter) {
  struct Case {
    const char* name;
    std::optional<Paper> option, system;
    std::string codes;
    std::vector<std::string> boxes;  // per page
  };
  // Page size 26 is A4 and 2 is Letter in PCL. A lower-case letter keeps the sequence open for
  // another value, so \x1b&l2a6D carries two commands.
  const std::string pcl_a4 = "\x1b&l26A\x1b&l0O";
  const std::string pcl_letter = "\x1b&l2a6D";
  const std::vector<Case> cases{
      {"nothing chosen", {}, {}, "", {kLetterBox, kLetterBox}},
      {"the system's A4", {}, Paper::A4, "", {kA4BoxStart, kA4BoxStart}},
      {"PCL A4 codes over the system's Letter",
       {},
       Paper::Letter,
       pcl_a4,
       {kA4BoxStart, kA4BoxStart}},
      {"PCL Letter codes over the system's A4",
       {},
       Paper::A4,
       pcl_letter,
       {kLetterBox, kLetterBox}},
      {"--paper letter over PCL A4 codes",
       Paper::Letter,
       Paper::A4,
       pcl_a4,
       {kLetterBox, kLetterBox}},
      {"--paper a4", Paper::A4, {}, "", {kA4BoxStart, kA4BoxStart}},
      {"A4 codes between the pages", {}, {}, "page 1\f" + pcl_a4, {kLetterBox, kA4BoxStart}},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    PdfPrinterOptions options;
    options.paper = c.option;
    // An empty system paper is passed as Letter, so the result does not depend on the settings of
    // the machine the test runs on.
    options.system_paper_for_tests = c.system.value_or(Paper::Letter);
    Port port(options);
    port->BeginJob();
    // Codes that start with "page" already hold the first page, so only the second is added: page
    // 1 is finished on Letter before the A4 codes arrive, and just page 2 is A4. In the other
    // cases the codes stand before page 1 and decide both pages.
    if (c.codes.starts_with("page")) {
      ASSERT_EQ(port->Write(c.codes + "page 2\f"), 0);
    } else {
      ASSERT_EQ(port->Write(c.codes + "page 1\fpage 2\f"), 0);
    }
    ASSERT_EQ(port->EndJob(kAdditionSheet), 0);
    const std::string pdf = ReadFile("printouts/2026-12-21 09.31 Addition worksheet 478.pdf");
    std::vector<std::string> boxes = MediaBoxes(pdf);
    ASSERT_EQ(boxes.size(), c.boxes.size()) << c.name;
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_TRUE(boxes[i].starts_with(c.boxes[i]))
          << c.name << ", page " << i + 1 << ": " << boxes[i];
    }
  }
}

TEST(PdfPrinter, TheCodesPaperStaysChosenForLaterJobsAsOnAPrinter) {
  ScopedTempDir dir;
  Port port;
  ASSERT_EQ(port->Write("\x1b&l26A"), 0);  // "Set Page" sent from the code menu
  port->BeginJob();
  ASSERT_EQ(port->Write("sheet\f"), 0);
  ASSERT_EQ(port->EndJob(kAdditionSheet), 0);
  const auto boxes = MediaBoxes(ReadFile("printouts/2026-12-21 09.31 Addition worksheet 478.pdf"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].starts_with(kA4BoxStart)) << boxes[0];
}

TEST(PdfPrinter, EveryFailedFileStepLeavesNoFileReportsNotReadyAndARepeatMakesThePdf) {
  // The fault-free job's file steps: create, write(s), sync, name.
  long steps_of_a_job = 0;
  {
    ScopedTempDir dir;
    Port port;
    port->BeginJob();
    PrintSheetAndAnswers(port);
    ASSERT_EQ(port->EndJob(kAdditionSheet), 0);
    steps_of_a_job = port.steps;
  }
  ASSERT_GE(steps_of_a_job, 4);
  for (long k = 1; k <= steps_of_a_job; ++k) {
    ScopedTempDir dir;
    Port port;
    port.fail_from = k;
    port->BeginJob();
    PrintSheetAndAnswers(port);
    EXPECT_EQ(port->EndJob(kAdditionSheet), 25) << "step " << k;
    // The message is built only on failure, when the set has an element, so begin() is not
    // dereferenced on an empty set.
    EXPECT_TRUE(Printouts().empty()) << "step " << k << " left " << *Printouts().begin();
    ASSERT_FALSE(port.reports.empty());
    EXPECT_FALSE(port.reports.back().ok);
    EXPECT_TRUE(port.reports.back().message.starts_with("Not printed: "))
        << port.reports.back().message;

    // No BeginJob or Write comes before this: a failed EndJob keeps the pages, and calling it
    // again is the whole repeat.
    EXPECT_EQ(port->EndJob(kAdditionSheet), 25) << "a repeat while the fault lasts fails again";
    port.fail_from = 0;
    EXPECT_EQ(port->EndJob(kAdditionSheet), 0) << "step " << k << ": the repeat";
    const std::string name = "2026-12-21 09.31 Addition worksheet 478.pdf";
    EXPECT_EQ(Printouts(), std::set<std::string>{name}) << "step " << k;
    EXPECT_EQ(PageCount(ReadFile("printouts/" + name)), 3) << "step " << k;
  }
}

TEST(PdfPrinter, AGivenUpPrintIsDroppedAtTheNextPrint) {
  ScopedTempDir dir;
  Port port;
  port.fail_from = 1;
  port->BeginJob();
  ASSERT_EQ(port->Write("lost\f"), 0);
  EXPECT_EQ(port->EndJob(kAdditionSheet), 25);
  port.fail_from = 0;
  port->BeginJob();  // the teacher gave up and prints the header list
  ASSERT_EQ(port->Write("HEADER LIST\f"), 0);
  ASSERT_EQ(port->EndJob({PrintJobKind::Headers, std::nullopt, 0}), 0);
  EXPECT_EQ(Printouts(), std::set<std::string>{"2026-12-21 09.31 Headers.pdf"});
}

TEST(PdfPrinter, ReportsAnUnwritableFolderAsNotReadyAndRecovers) {
  ScopedTempDir dir;
  qd::test::WriteFile("printouts", "a file where the folder should be");
  Port port;
  port->BeginJob();
  // The folder is already tried while the job is being written, so the failure comes from Write
  // and not first from EndJob.
  EXPECT_EQ(port->Write("page\f"), 25);
  fs::remove("printouts");
  EXPECT_EQ(port->Write("page\f"), 0) << "the repeated line goes through once the folder is fine";
  EXPECT_EQ(port->EndJob(kAdditionSheet), 0);
  // One page, not two: the refused write was not kept.
  EXPECT_EQ(PageCount(ReadFile("printouts/2026-12-21 09.31 Addition worksheet 478.pdf")), 1);
}

TEST(PdfPrinter, APrintoutsFolderThatIsALinkIsNotWrittenThroughAndSaysWhatToDo) {
  // Given printouts/ as a link to a folder elsewhere, and to nowhere
  for (const char* leads_to : {"elsewhere", "nowhere"}) {
    SCOPED_TRACE(leads_to);
    ScopedTempDir dir;
    fs::create_directory("elsewhere");
    fs::create_directory_symlink(leads_to, "printouts");
    Port port;
    port->BeginJob();
    // When a job is printed, it is not ready, and nothing is made where the link leads
    EXPECT_EQ(port->Write("page\f"), 25);
    EXPECT_TRUE(fs::is_empty("elsewhere"));
    EXPECT_FALSE(fs::exists("nowhere"));
    ASSERT_EQ(port.reports.size(), 1u);
    EXPECT_NE(port.reports[0].message.find("printouts is a link"), std::string::npos);
    EXPECT_NE(port.reports[0].message.find("--folder"), std::string::npos);
    // is_symlink looks at the link itself, so it holds for the dangling link too, where exists
    // would be false.
    EXPECT_TRUE(fs::is_symlink("printouts")) << "the link is the user's: left as it is";
  }
}

TEST(PdfPrinter, ARefusingQueueFailsTheJobsEndAndKeepsThePdf) {
  ScopedTempDir dir;
  PdfPrinterOptions refusing;
  refusing.hand_to_lp = true;
  refusing.lp_command = "false";
  Port port(refusing);
  port->BeginJob();
  ASSERT_EQ(port->Write("page\f"), 0);
  EXPECT_EQ(port->EndJob(kAdditionSheet), 25);
  EXPECT_EQ(PageCount(ReadFile("printouts/2026-12-21 09.31 Addition worksheet 478.pdf")), 1);
  EXPECT_EQ(port->EndJob(kAdditionSheet), 25) << "a repeat hands the same file again";
  EXPECT_EQ(Printouts().size(), 1u) << "and writes no second PDF";

  PdfPrinterOptions missing;
  missing.hand_to_lp = true;
  missing.lp_command = "no-such-print-command-qd";
  Port loose(missing);
  ASSERT_EQ(loose->Write("page\f"), 0);
  // Loose bytes have no EndJob to return the failure, so it is held over for one later Write.
  loose->Finish();
  EXPECT_EQ(loose->Write("x"), 25) << "a loose job's failure shows on the next write";
  EXPECT_EQ(loose->Write("x"), 0) << "once";
}

TEST(PdfPrinter, ASlowQueueIsWaitedForAgainOnARepeatAndGetsTheJobOnce) {
  ScopedTempDir dir;
  // A stand-in for an lp that takes its time: it notes each start, then each end.
  qd::test::WriteFile("slow-lp", "#!/bin/sh\necho start >> lp-log\nsleep 1\necho done >> lp-log\n");
  fs::permissions("slow-lp", fs::perms::owner_all);
  PdfPrinterOptions lp;
  lp.hand_to_lp = true;
  // Given with its directory, because a bare command name is looked up in PATH and not in the
  // test's directory.
  lp.lp_command = (dir.path() / "slow-lp").string();
  lp.lp_wait_seconds = 0.1;  // the printer wait, made short
  Port port(lp);
  port->BeginJob();
  ASSERT_EQ(port->Write("page\f"), 0);
  // When the job ends, lp has not finished within the wait: PRINTER NOT READY, saying so
  EXPECT_EQ(port->EndJob(kAdditionSheet), 25);
  ASSERT_FALSE(port.reports.empty());
  EXPECT_NE(port.reports.back().message.find("has not finished"), std::string::npos)
      << port.reports.back().message;
  // and each repeat waits for the same lp until it is done
  int repeats = 0;
  while (port->EndJob(kAdditionSheet) != 0) ASSERT_LT(++repeats, 100) << "lp never finished";
  // The script sleeps for 1 second and each call waits 0.1, so about ten repeats are expected; the
  // limit of 100 only stops an endless loop.
  EXPECT_GT(repeats, 0);
  EXPECT_EQ(ReadFile("lp-log"), "start\ndone\n") << "one lp for the job, never a second";
  EXPECT_EQ(Printouts().size(), 1u);
}

TEST(PdfPrinter, HandsTheFinishedFileToTheQueueAsOneArgument) {
  ScopedTempDir dir;
  // A stand-in for lp that records its arguments.
  qd::test::WriteFile("fake-lp", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > lp-args\n");
  fs::permissions("fake-lp", fs::perms::owner_all);
  PdfPrinterOptions lp;
  lp.hand_to_lp = true;
  lp.lp_command = (dir.path() / "fake-lp").string();
  Port port(lp);
  port->BeginJob();
  ASSERT_EQ(port->Write("page\f"), 0);
  ASSERT_EQ(port->EndJob({PrintJobKind::MissedProblems, Operation::kSubtract, 301}), 0);
  // The first line is the argument count. The path holds blanks, and split at them it would arrive
  // as 5 arguments instead of 1.
  EXPECT_EQ(ReadFile("lp-args"), "1\nprintouts/2026-12-21 09.31 Missed problems 301.pdf\n");
  ASSERT_EQ(port.reports.size(), 1u);
  EXPECT_EQ(port.reports[0].message,
            "Printed: printouts/2026-12-21 09.31 Missed problems 301.pdf, sent to the print queue");
}

}  // namespace
}  // namespace qd::printout
