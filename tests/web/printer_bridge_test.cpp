// The browser's printer: print jobs cut as on the desktop and their pages as the layout JSON that
// the page's PDF writer draws.
#include "host/web/printer_bridge.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "host/printout/job_printer.h"

namespace qd::web {
namespace {

std::string LayoutOf(std::string_view bytes, Paper paper = Paper::Letter) {
  printout::EscpInterpreter interpreter;
  interpreter.Feed(bytes);
  return LayoutJson(interpreter.Finish(), paper);
}

// The items of the first page, from the [ after "items": to the ] after its last item's ].
std::string FirstPage(const std::string& layout) {
  const std::string start = "\"items\":";
  const size_t from = layout.find(start) + start.size();
  return layout.substr(from, layout.find("]}", from) + 1 - from);
}

TEST(WebLayout, EachPageGivesItsPaperAndThePrintAreaCentredOnIt) {
  EXPECT_EQ(LayoutOf(""), R"({"line_pt":12,"pages":[]})");
  EXPECT_TRUE(LayoutOf("x").starts_with(
      R"({"line_pt":12,"pages":[{"paper":"letter","width_pt":612,"height_pt":792,"left_pt":18,)"
      R"("top_pt":0,"items":[)"));
  EXPECT_TRUE(
      LayoutOf("x", Paper::A4)
          .starts_with(
              R"({"line_pt":12,"pages":[{"paper":"a4","width_pt":595.28,"height_pt":841.89,)"
              R"("left_pt":9.64,"top_pt":24.945,"items":[)"));
  // A page of its own paper: its marks are placed on that paper.
  printout::EscpInterpreter interpreter;
  interpreter.Feed("x\r\f\xc4");
  const std::string layout = LayoutJson(
      interpreter.Finish(),
      [](const printout::PrintedPage& page) {
        return page.chars.front().code == 'x' ? Paper::Letter : Paper::A4;
      },
      "2026-12-21 09.31 Addition worksheet 478.pdf");
  EXPECT_TRUE(layout.starts_with(R"({"name":"2026-12-21 09.31 Addition worksheet 478.pdf",)"));
  EXPECT_NE(layout.find(R"({"paper":"letter","width_pt":612,)"), std::string::npos) << layout;
  EXPECT_NE(layout.find(R"({"paper":"a4","width_pt":595.28,"height_pt":841.89,"left_pt":9.64,)"
                        R"("top_pt":24.945,"items":[["l",13.24,30.945,9.64,30.945,0.8,1],)"),
            std::string::npos)
      << layout;
}

TEST(WebLayout, TextRunsSplitAtBlanksStylesAndPitches) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string items;
  };
  const std::vector<Case> cases = {
      {"adjacent letters make one run", "12+3", R"(["t",0,0,7.2,0,"12+3"])"},
      {"a blank splits the run and is not drawn", "12 + 3",
       R"(["t",0,0,7.2,0,"12"],["t",0,21.6,7.2,0,"+"],["t",0,36,7.2,0,"3"])"},
      {"bold and italic are styles 1 and 2",
       "a\x1b"
       "Eb\x1b"
       "4c\x1b"
       "F\x1b"
       "5d",
       R"(["t",0,0,7.2,0,"a"],["t",0,7.2,7.2,1,"b"],["t",0,14.4,7.2,3,"c"],["t",0,21.6,7.2,0,"d"])"},
      {"condensed cells are narrower",
       "\x0f"
       "ab\x12"
       "c",
       R"(["t",0,0,4.2353,0,"ab"],["t",0,8.4706,7.2,0,"c"])"},
      {"rows from the top of form", "\r\n\n  x", R"(["t",2,14.4,7.2,0,"x"])"},
      {"an overstrike starts a new run", "a\bb", R"(["t",0,0,7.2,0,"a"],["t",0,0,7.2,0,"b"])"},
      {"quotes and backslashes are escaped", "\"\\", R"(["t",0,0,7.2,0,"\"\\"])"},
      {"code page 437 letters become Unicode", "\x81\xe3",
       "[\"t\",0,0,7.2,0,\"\xc3\xbc\xcf\x80\"]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstPage(LayoutOf(c.bytes)), "[" + c.items + "]") << c.name;
  }
}

TEST(WebLayout, BoxLinesShadesAndUnderlinesAreMarksOnThePaper) {
  // A horizontal single line (196) in the first cell: two half strokes at the cell's mid-height,
  // 18 pt from the paper's left edge on letter paper.
  EXPECT_EQ(FirstPage(LayoutOf("\xc4")), R"([["l",21.6,6,18,6,0.8,1],["l",21.6,6,25.2,6,0.8,1]])");
  // A medium shade (177) in the second cell of the second line, bleeding 0.1 pt over its edges.
  EXPECT_EQ(FirstPage(LayoutOf("\r\n \xb1")), R"([["f",25.1,11.9,7.4,12.2,0.5]])");
  // An underlined blank draws its underline only, 1.5 pt above the bottom of its cell.
  EXPECT_EQ(FirstPage(LayoutOf("\x1b-\x01 ")), R"([["l",18,10.5,25.2,10.5,0.6,0]])");
  // Text and marks keep their printing order, so an overstrike looks the same as on paper.
  EXPECT_EQ(FirstPage(LayoutOf("a\b\xdb")), R"([["t",0,0,7.2,0,"a"],["f",17.9,-0.1,7.4,12.2,1]])");
}

TEST(WebLayout, OnePagePerFormFeedAndBlankPagesKept) {
  const std::string layout = LayoutOf("one\r\fthree\r\f\fsix");
  std::string items;
  for (size_t at = 0; (at = layout.find("\"items\":", at)) != std::string::npos; ++at) {
    items += layout.substr(at + 8, layout.find("]}", at) + 1 - (at + 8)) + " ";
  }
  EXPECT_EQ(items,
            R"([["t",0,0,7.2,0,"one"]] [["t",0,0,7.2,0,"three"]] [] [["t",0,0,7.2,0,"six"]] )");
}

class WebPrinterJobs : public ::testing::Test {
 protected:
  std::vector<PrintJob> jobs;
  bool accept = true;
  // Last, so that it ends (and hands over an open job) while `jobs` is still there.
  std::unique_ptr<PrinterPort> port = MakeWebPrinter(Paper::A4, [this](const PrintJob& job) {
    jobs.push_back(job);
    return accept;
  });
};

TEST_F(WebPrinterJobs, AJobEndsWhenTheOutputIdlesAfterAFormFeed) {
  ASSERT_EQ(port->Write("page one\f"), 0);
  port->Tick(10.0);
  ASSERT_EQ(port->Write("\r\x1b"
                        "Epage two\f"),
            0);
  port->Tick(11.0);
  port->Tick(11.0 + printout::kIdleSecondsAfterFormFeed - 0.01);
  EXPECT_TRUE(jobs.empty()) << "the job is still open just before the idle time is over";
  port->Tick(11.0 + printout::kIdleSecondsAfterFormFeed);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].bytes,
            "page one\f\r\x1b"
            "Epage two\f")
      << "the job's bytes, codes and all";
  const std::string& layout = jobs[0].layout_json;
  EXPECT_NE(layout.find(R"("paper":"a4")"), std::string::npos) << layout;
  EXPECT_NE(layout.find(R"("items":[["t",0,0,7.2,0,"page"],["t",0,36,7.2,0,"one"]]})"),
            std::string::npos)
      << layout;
  EXPECT_NE(layout.find(R"("items":[["t",0,0,7.2,1,"page"],["t",0,36,7.2,1,"two"]]}]})"),
            std::string::npos)
      << layout;
}

TEST_F(WebPrinterJobs, NoIdleEndWithoutAFormFeedButTheEndOfTheProgramEndsTheJob) {
  ASSERT_EQ(port->Write("no form feed yet\r\n"), 0);
  port->Tick(0.0);
  port->Tick(100.0);
  EXPECT_TRUE(jobs.empty());
  port->Finish();
  EXPECT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].bytes, "no form feed yet\r\n");
}

TEST_F(WebPrinterJobs, AJobOfOnlyCodesAndBlanksMakesNoPrintout) {
  ASSERT_EQ(port->Write("\x1b@   \r\n"), 0);
  port->Finish();
  EXPECT_TRUE(jobs.empty());
  ASSERT_EQ(port->Write("next"), 0);
  port->Finish();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].bytes, "next") << "a new job starts after the empty one";
}

TEST_F(WebPrinterJobs, AJobThePageDidNotTakeFailsTheNextWriteOnce) {
  accept = false;
  ASSERT_EQ(port->Write("lost\f"), 0);
  port->Finish();
  EXPECT_EQ(port->Write("x"), 25) << "PRINTER NOT READY";
  accept = true;
  EXPECT_EQ(port->Write("x"), 0) << "the printer works again after the fault was shown";
}

TEST_F(WebPrinterJobs, AMarkedPrintIsOneJobNamedForWhatItHolds) {
  PrinterPortHooks hooks;
  hooks.now = [] { return printout::JobStamp{"12-21-2026", 9 * 3600 + 31 * 60 + 5}; };
  port->SetHooks(hooks);
  port->BeginJob();
  ASSERT_EQ(port->Write("  12\r\n+  3\r\n\f"), 0);
  port->Tick(100.0);
  ASSERT_EQ(port->Write("ANSWER SHEET\f"), 0);
  port->Tick(200.0);
  EXPECT_TRUE(jobs.empty()) << "a marked print waits for its end, however long";
  EXPECT_EQ(port->EndJob({PrintJobKind::Worksheet, Operation::kAdd, 478}), 0);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(
      jobs[0].layout_json.starts_with(R"({"name":"2026-12-21 09.31 Addition worksheet 478.pdf",)"))
      << jobs[0].layout_json;
}

TEST(WebPrinter, PagesComeOnThePaperTheCodesChoseUnlessAPaperIsGiven) {
  // PCL page size 26 (A4) before the first page, 2 (Letter) before the second.
  const std::string bytes = "\x1b&l26Aone\r\f\x1b&l2Atwo\r\f";
  struct Case {
    std::optional<Paper> given;
    const char* first;
    const char* second;
  };
  for (const Case& c : {Case{std::nullopt, "a4", "letter"}, Case{Paper::A4, "a4", "a4"}}) {
    std::string layout;
    auto port = MakeWebPrinter(c.given, [&](const PrintJob& job) {
      layout = job.layout_json;
      return true;
    });
    ASSERT_EQ(port->Write(bytes), 0);
    port->Finish();
    const std::string want = std::string(R"(\{"paper":")") + c.first + R"(".*"one".*\{"paper":")" +
                             c.second + R"(".*"two")";
    EXPECT_TRUE(std::regex_search(layout, std::regex(want))) << layout;
  }
}

}  // namespace
}  // namespace qd::web
