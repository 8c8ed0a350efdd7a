// The plain rules of the printer host: job boundaries, printout names, the paper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/printout/escp_interpreter.h"
#include "host/printout/print_jobs.h"
#include "host/printout/printout_names.h"
#include "host/printout/system_paper.h"

namespace qd::printout {
namespace {

// The 59.9 seconds are dropped, not rounded up: 29159.9 s is still 08.05.
const JobStamp kStamp{"03-07-2026", 8 * 3600 + 5 * 60 + 59.9};

TEST(PrintoutNames, SayWhenAndWhatAndWhichSheet) {
  struct Case {
    PrintJob job;
    const char* stem;
  };
  // Worksheets name the operation, results and missed problems only the number, headers and other
  // prints neither; a number of 0 is left out.
  const std::vector<Case> cases{
      {{PrintJobKind::Worksheet, Operation::kAdd, 478}, "2026-03-07 08.05 Addition worksheet 478"},
      {{PrintJobKind::Worksheet, Operation::kDivide, 100},
       "2026-03-07 08.05 Division worksheet 100"},
      {{PrintJobKind::Worksheet, Operation::kVariety, 0}, "2026-03-07 08.05 Variety worksheet"},
      {{PrintJobKind::Results, Operation::kMultiply, 512}, "2026-03-07 08.05 Results 512"},
      {{PrintJobKind::MissedProblems, Operation::kSubtract, 999},
       "2026-03-07 08.05 Missed problems 999"},
      {{PrintJobKind::Headers, std::nullopt, 0}, "2026-03-07 08.05 Headers"},
      {{PrintJobKind::Other, std::nullopt, 0}, "2026-03-07 08.05 Printout"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintoutStem(c.job, kStamp), c.stem);
  EXPECT_EQ(PrintoutStem({PrintJobKind::Headers, std::nullopt, 0},
                         {"12-31-2026", 23 * 3600 + 59 * 60 + 59}),
            "2026-12-31 23.59 Headers");
  // Try 1 is the plain name and numbers start at 2, so a caller counts its tries from 1.
  EXPECT_EQ(CandidateName("x", 1), "x.pdf");
  EXPECT_EQ(CandidateName("x", 2), "x (2).pdf");
  // A set of 30 is named by its size, and 478 does not appear; a set of one is named like a single
  // worksheet.
  EXPECT_EQ(ClassSetStem(Operation::kMultiply, 30, 478, kStamp),
            "2026-03-07 08.05 30 Multiplication worksheets");
  EXPECT_EQ(ClassSetStem(Operation::kMultiply, 1, 478, kStamp),
            "2026-03-07 08.05 Multiplication worksheet 478");
}

TEST(PrintJobs, AMarkedJobHoldsEverythingUpToItsEndAndNestedBeginsCountAsOne) {
  PrintJobs jobs;
  // Begin returns the loose job that it had to end, and here nothing came before.
  EXPECT_FALSE(jobs.Begin(kStamp).has_value());
  jobs.Write("page 1\f", kStamp);
  EXPECT_FALSE(jobs.Tick(0).has_value());
  EXPECT_FALSE(jobs.Tick(1000).has_value()) << "idle time ends only loose jobs";
  EXPECT_FALSE(jobs.Begin(kStamp).has_value());  // a print inside the print
  jobs.Write("page 2\f", kStamp);
  // This only closes the nested level: its empty job is ignored, and the description given to the
  // outer End is the one kept.
  EXPECT_FALSE(jobs.End({}).has_value()) << "the inner end";
  auto done = jobs.End({PrintJobKind::Headers, std::nullopt, 0});
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(done->pages.size(), 2u);
  EXPECT_EQ(done->job.kind, PrintJobKind::Headers);
  EXPECT_FALSE(jobs.End({}).has_value()) << "no job open";
  EXPECT_FALSE(jobs.Finish().has_value());
}

TEST(PrintJobs, LooseBytesEndAtTheNextPrintOrTheEnd) {
  PrintJobs jobs;
  jobs.Write("\x1b@", kStamp);
  auto codes = jobs.Begin(kStamp);
  // A job comes back even without pages; whoever receives it has to look at pages to see that
  // there is nothing to print.
  ASSERT_TRUE(codes.has_value()) << "the loose codes end when the print begins";
  EXPECT_TRUE(codes->pages.empty()) << "codes alone show nothing";
  jobs.Write("sheet\f", kStamp);
  ASSERT_TRUE(jobs.End({}).has_value());
  jobs.Write("after", kStamp);
  auto last = jobs.Finish();
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->pages.size(), 1u) << "an unfinished page that shows something is kept";
}

TEST(EscpInterpreter, PclPageSizeChoosesThePaperOfThisPageOrTheNext) {
  EscpInterpreter printer;
  printer.Feed("\x1b&l26A");           // nothing printed yet: this page
  // A page with marks on it keeps its paper, so page 1 stays A4 and the pending Letter applies
  // after the form feed.
  printer.Feed("on A4\x1b&l2A more");  // on a page with marks: the next one
  printer.Feed("\f");
  printer.Feed("on letter\f");
  // The form feed before this left an empty page, so the A4 code takes effect at once; the
  // finished page "on letter" is not touched.
  printer.Feed("\x1b&l26a0o66F");    // combined values, lower case between
  printer.Feed("A4 again\x1b&l3A");  // legal: not a paper of the printouts, kept as it was
  printer.Feed("\f");
  const std::vector<PrintedPage> pages = printer.Finish();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].paper, Paper::A4);
  EXPECT_EQ(pages[1].paper, Paper::Letter);
  EXPECT_EQ(pages[2].paper, Paper::A4);
  EXPECT_EQ(printer.paper(), Paper::A4) << "the printer keeps it for the next job";
  // The codes on this page start with ESC &, and its text holds no ampersand, so one found here
  // would be a code leaking through.
  for (const PlacedChar& c : pages[0].chars) EXPECT_NE(c.code, '&') << "no code printed";
}

TEST(SystemPaper, ComesFromPapersizeThenTheFileThenTheLocale) {
  struct Case {
    const char* name;
    PaperSources sources;
    std::optional<Paper> paper;
  };
  // Sources in order: PAPERSIZE, the paper file's text, the locale's width and height in
  // millimetres (210 x 297 is A4, 216 x 279 Letter). Several cases set the lower sources to the
  // other paper, so a wrong order gives a wrong answer.
  const std::vector<Case> cases{
      {"nothing set", {}, std::nullopt},
      {"PAPERSIZE a4", {"a4", "letter\n", 216, 279}, Paper::A4},
      {"PAPERSIZE Letter, any case", {" Letter ", "a4\n", 210, 297}, Paper::Letter},
      {"PAPERSIZE names another paper: the file", {"legal", "a4\n", 0, 0}, Paper::A4},
      {"the file's first line that is not a comment",
       {std::nullopt, "# a comment\n\n  letter\na4\n", 210, 297},
       Paper::Letter},
      {"a file of comments only: the locale", {std::nullopt, "# none\n", 210, 297}, Paper::A4},
      {"the locale's letter size", {std::nullopt, std::nullopt, 216, 279}, Paper::Letter},
      {"a locale of another size", {std::nullopt, std::nullopt, 148, 210}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PaperFrom(c.sources), c.paper) << c.name;
}

}  // namespace
}  // namespace qd::printout
