// Saving the header file and installing a printer replace their file whole: a failure given up
// half way through the writing leaves the old file as it was, never a file cut short.
#include <gtest/gtest.h>

#include <string>

#include "printing/header_editor.h"
#include "printing/printer_codes.h"
#include "support/headless_session.h"

namespace qd::test {
namespace {

std::string Padded(std::string text) {
  text.resize(70, ' ');
  return text;
}

std::string HeaderFile(const std::string& first) {
  std::string bytes = Padded(first) + "\r\n";
  for (int i = 2; i <= 30; ++i) bytes += Padded("Blank header") + "\r\n";
  return bytes;
}

TEST(ReplaceFile, AHeaderSaveGivenUpHalfWayKeepsTheOldHeaderFile) {
  // Given 30 headers, and the disk filling up at the third header line of the save (steps 1-34
  // read the file as it stands, 35 opens the new file, 36.. write the lines)
  HeadlessSession s("E abc <disk-fault 61 38> <Enter> <text full.txt> <disk-ok> <Esc> <Esc>");
  const std::string old_file = HeaderFile("Class 3B");
  s.WriteFile("QUIZDRIL.HDR", old_file);
  // When the teacher edits header 1, saves, and gives up on the error screen
  std::string ignored;
  s.Run([&](Context& ctx) { HeaderEditor(ctx, ignored, HeaderMode::List); });
  // Then the error was shown and the header file still holds all 30 old headers
  EXPECT_NE(s.ReadFile("full.txt").find(" DISK IS FULL "), std::string::npos);
  EXPECT_EQ(s.ReadFile("QUIZDRIL.HDR"), old_file);
}

TEST(ReplaceFile, AHeaderSaveRepeatedAfterTheFaultStoresTheEdit) {
  HeadlessSession s("E abc <disk-fault 61 38> <Enter> <disk-ok> x <Esc>");
  s.WriteFile("QUIZDRIL.HDR", HeaderFile("Class 3B"));
  std::string ignored;
  s.Run([&](Context& ctx) { HeaderEditor(ctx, ignored, HeaderMode::List); });
  EXPECT_EQ(s.ReadFile("QUIZDRIL.HDR"), HeaderFile("abcss 3B"));
}

TEST(ReplaceFile, AnInstallGivenUpHalfWayKeepsThePrinterInstalledBefore) {
  // Given an installed printer and a database entry of two code lines
  HeadlessSession s("<disk-fault 72 3> <Enter> <text err.txt> <disk-ok> <Esc>");
  const std::string old_file = "Alpha\r\nSet Page,27,64\r\n";
  s.WriteFile("QUIZDRIL.PRN", old_file);
  s.WriteFile("QUIZDRIL.PDB", "* Beta\r\nSet Page,27,67\r\nCondensed,15\r\n");
  // When installing Beta fails at its first code line (step 1 opens, step 2 writes the name)
  // and the teacher gives up
  s.Run(InstallPrinter);
  // Then the old printer is still installed, whole
  EXPECT_NE(s.ReadFile("err.txt").find(" DISK MEDIA ERROR "), std::string::npos);
  EXPECT_EQ(s.ReadFile("QUIZDRIL.PRN"), old_file);
}

}  // namespace
}  // namespace qd::test
