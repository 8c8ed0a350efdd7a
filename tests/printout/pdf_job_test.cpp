// A teacher's print job through the whole program: the PDF printer of the headless front end.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/headless_session.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

int PageCount(const std::string& pdf) {
  std::smatch m;
  if (!std::regex_search(pdf, m, std::regex(R"(/Type /Pages[^>]*/Count (\d+))"))) return -1;
  return std::stoi(m[1]);
}

TEST(PdfJob, AnAdditionWorksheetOfTwoSheetsWithAnswersBecomesOneThreePagePdf) {
  test::ScopedTempDir dir;
  // Print > Addition, prepare, 10 across and 5 down (two sheets), print, and the answer sheet.
  const std::string keys = "<F10> <Right> <Enter> A <Enter> N 1 0 <Enter> 5 <Enter> P P";
  std::string err;
  ASSERT_EQ(test::RunBinary("--headless --printer pdf --paper a4 --keys '" + keys + "'", &err), 0)
      << err;
  ASSERT_TRUE(fs::exists("printouts/quizdrill-0001.pdf")) << err;
  const std::string pdf = test::ReadFile("printouts/quizdrill-0001.pdf");
  EXPECT_EQ(PageCount(pdf), 3) << "two worksheet pages and the answer sheet";
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 595.2"), std::string::npos) << "A4 paper";
  EXPECT_FALSE(fs::exists("printouts/quizdrill-0002.pdf"));
}

TEST(PdfJob, AnUnwritablePrintoutsFolderShowsPrinterNotReady) {
  test::ScopedTempDir dir;
  test::WriteFile("printouts", "not a folder");
  const std::string keys = "<F10> <Right> <Enter> A <Enter> P <text error.txt>";
  ASSERT_EQ(test::RunBinary("--headless --printer pdf --keys '" + keys + "'"), 0);
  const std::string screen = test::ReadFile("error.txt");
  EXPECT_NE(screen.find("PRINTER NOT READY"), std::string::npos) << screen;
}

}  // namespace
}  // namespace qd
