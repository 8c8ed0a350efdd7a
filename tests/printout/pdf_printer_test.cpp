#include "host/printout/pdf_printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/temp_dir.h"

namespace qd::printout {
namespace {

namespace fs = std::filesystem;
using qd::testing::FileBytes;
using qd::testing::TempCurrentDir;

int PageCount(const std::string& pdf) {
  std::smatch m;
  if (!std::regex_search(pdf, m, std::regex(R"(/Type /Pages[^>]*/Count (\d+))"))) return -1;
  return std::stoi(m[1]);
}

std::string MediaBox(const std::string& pdf) {
  std::smatch m;
  if (!std::regex_search(pdf, m, std::regex(R"(/MediaBox \[ *([^\]]*?) *\])"))) return "?";
  return m[1];
}

// A worksheet-like job of two pages, each ended by a form feed.
void PrintTwoPages(PrinterPort& port) {
  ASSERT_EQ(port.Write("\r\n\r\n      Class 4B\r\n      123-1\r\n\r\n        12\r\n"), 0);
  ASSERT_EQ(port.Write("      +   5\r\n       \xc4\xc4\xc4\xc4\r\n\f"), 0);
  ASSERT_EQ(port.Write("\r\n      ANSWER SHEET  123-1  Addition\r\n\r\n       17\f"), 0);
}

TEST(PdfPrinter, TurnsAJobIntoAPdfOfOnePagePerFormFeed) {
  TempCurrentDir dir;
  auto port = MakePdfPrinter({Paper::Letter, false, "lp"});
  PrintTwoPages(*port);
  port->Tick(10.0);
  EXPECT_FALSE(fs::exists("printouts/quizdrill-0001.pdf") &&
               fs::file_size("printouts/quizdrill-0001.pdf") > 0)
      << "the job is still open right after its last form feed";
  port->Tick(10.0 + kIdleSecondsAfterFormFeed);
  std::string pdf = FileBytes("printouts/quizdrill-0001.pdf");
  ASSERT_TRUE(pdf.starts_with("%PDF")) << "no PDF after the printer was idle";
  EXPECT_EQ(PageCount(pdf), 2);
  EXPECT_EQ(MediaBox(pdf), "0 0 612 792") << "letter paper";

  // A second job goes into the next file.
  ASSERT_EQ(port->Write("one more\f"), 0);
  port->Finish();
  EXPECT_EQ(PageCount(FileBytes("printouts/quizdrill-0002.pdf")), 1);
}

TEST(PdfPrinter, UsesA4PaperWhenAsked) {
  TempCurrentDir dir;
  auto port = MakePdfPrinter({Paper::A4, false, "lp"});
  PrintTwoPages(*port);
  port->Finish();
  std::string pdf = FileBytes("printouts/quizdrill-0001.pdf");
  EXPECT_EQ(PageCount(pdf), 2);
  EXPECT_TRUE(MediaBox(pdf).starts_with("0 0 595.2")) << MediaBox(pdf);
}

TEST(PdfPrinter, LeavesNoFileForAJobOfCodesOnly) {
  TempCurrentDir dir;
  auto port = MakePdfPrinter({Paper::Letter, false, "lp"});
  ASSERT_EQ(port->Write("\x1b@\x1b"
                        "C\x42"),
            0);
  port->Finish();
  EXPECT_TRUE(fs::is_empty("printouts"));
}

TEST(PdfPrinter, ReportsAnUnwritableFolderAsNotReadyAndRecovers) {
  TempCurrentDir dir;
  qd::testing::WriteFileBytes("printouts", "a file where the folder should be");
  auto port = MakePdfPrinter({Paper::Letter, false, "lp"});
  EXPECT_EQ(port->Write("page\f"), 25);
  fs::remove("printouts");
  EXPECT_EQ(port->Write("page\f"), 0) << "the repeated line goes through once the folder is fine";
  port->Finish();
  EXPECT_EQ(PageCount(FileBytes("printouts/quizdrill-0001.pdf")), 1);
}

TEST(PdfPrinter, ReportsARefusingQueueOnTheNextWriteAndKeepsThePdf) {
  TempCurrentDir dir;
  auto refused = MakePdfPrinter({Paper::Letter, true, "false"});
  ASSERT_EQ(refused->Write("page\f"), 0);
  refused->Tick(0);
  refused->Tick(kIdleSecondsAfterFormFeed);
  EXPECT_EQ(refused->Write("next"), 25);
  EXPECT_EQ(refused->Write("next"), 0) << "reported once";
  EXPECT_EQ(PageCount(FileBytes("printouts/quizdrill-0001.pdf")), 1);

  auto missing = MakePdfPrinter({Paper::Letter, true, "no-such-print-command-qd"});
  ASSERT_EQ(missing->Write("page\f"), 0);
  missing->Finish();
  EXPECT_EQ(missing->Write("x"), 25);
}

TEST(PdfPrinter, HandsTheFinishedFileToTheQueueAsOneArgument) {
  TempCurrentDir dir;
  // A stand-in for lp that records its arguments.
  qd::testing::WriteFileBytes("fake-lp", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > lp-args\n");
  fs::permissions("fake-lp", fs::perms::owner_all);
  auto port = MakePdfPrinter({Paper::Letter, true, (dir.path() / "fake-lp").string()});
  ASSERT_EQ(port->Write("page\f"), 0);
  port->Finish();
  EXPECT_EQ(FileBytes("lp-args"), "1\nprintouts/quizdrill-0001.pdf\n");
  EXPECT_EQ(port->Write("x"), 0);
}

}  // namespace
}  // namespace qd::printout
