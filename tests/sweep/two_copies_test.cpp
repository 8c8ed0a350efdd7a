// Two copies of the program in one folder, saving at the same time: each save must come before
// or after the other copy's, so that neither loses what the other saved and no file is ever
// left mixed or cut.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/headless_session.h"

namespace qd::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 2;
constexpr int kSaves = 150;

// The keys of `saves` saves of one field of the setup line reached by `to_line` (the table
// selects line 1 again after each save), each a digit 1-9 in turn; the last digit typed is
// returned in `last`.
std::string SetupSaves(const std::string& to_line, int saves, int offset, char& last) {
  std::string keys = "<F10> <Enter>";
  for (int i = 0; i < saves; ++i) {
    last = static_cast<char>('1' + (i + offset) % 9);
    keys += " " + to_line + " <Enter> " + last + " <Enter> y";
  }
  return keys + " <Esc> <Esc> <Esc> y";
}

// The keys of `saves` edits of header `slot` (the list stays on it across saves), each one
// letter in turn typed over its first column.
std::string HeaderSaves(int slot, int saves, int offset, char& last) {
  std::string keys = "<F10> <Right> <Right> <Enter> <Enter>";  // Utilitys, Headers
  for (int down = 1; down < slot; ++down) keys += " <Down>";
  for (int i = 0; i < saves; ++i) {
    last = static_cast<char>('a' + (i + offset) % 26);
    keys += std::string(" E ") + last + " <Enter>";
  }
  return keys + " <Esc> <Esc> <Esc> <Esc> y";
}

// Runs both scripts as two programs at once in the current directory; true when both ended 0.
bool RunTogether(const std::string& first, const std::string& second) {
  const std::string binary = std::string("'") + QD_BINARY + "' --headless --keys ";
  const std::string command = "(" + binary + "'" + first + "' >/dev/null 2>&1; echo $? >a.rc) & " +
                              "(" + binary + "'" + second + "' >/dev/null 2>&1; echo $? >b.rc) & " +
                              "wait";
  return std::system(command.c_str()) == 0 && ReadFile("a.rc") == "0\n" &&
         ReadFile("b.rc") == "0\n";
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  return lines;
}

// Only the program's own files: no temporary file of either copy is left behind.
void ExpectNoTemporaryFiles() {
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.starts_with("QUIZDRIL.") || name == ".quizdrill.lock" || name.ends_with(".rc"))
        << "left behind: " << name;
  }
}

TEST(TwoCopies, SavingDifferentSetupLinesLosesNeitherCopysSaves) {
  ScopedTempDir dir;
  ASSERT_EQ(RunBinary("--headless --keys '<F10> <Enter> <Esc> <Esc> y'"), 0);  // the defaults
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    char add_sets = 0, subtract_sets = 0;
    const std::string add = SetupSaves("", kSaves, round, add_sets);
    const std::string subtract = SetupSaves("<Down>", kSaves, round + 4, subtract_sets);
    ASSERT_TRUE(RunTogether(add, subtract));
    const std::vector<std::string> lines = Lines(ReadFile("QUIZDRIL.DAT"));
    ASSERT_EQ(lines.size(), 6u) << ReadFile("QUIZDRIL.DAT");
    EXPECT_EQ(lines[0], std::string("\"Add\",") + add_sets + ",10,3,5,1,0,1234,0,9,0,9,100");
    EXPECT_EQ(lines[1],
              std::string("\"Subtract\",") + subtract_sets + ",10,3,5,1,0,1234,0,9,0,9,55");
    EXPECT_EQ(lines[2], "\"Multiply\",10,10,3,5,1,0,1234,0,9,0,9,100");
    EXPECT_EQ(lines[5], "\"Color\",1");
  }
  ExpectNoTemporaryFiles();
}

TEST(TwoCopies, EditingDifferentHeadersLosesNeitherCopysEdits) {
  ScopedTempDir dir;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    char second = 0, third = 0;
    ASSERT_TRUE(RunTogether(HeaderSaves(2, kSaves / 2, round, second),
                            HeaderSaves(3, kSaves / 2, round + 13, third)));
    const std::vector<std::string> lines = Lines(ReadFile("QUIZDRIL.HDR"));
    ASSERT_EQ(lines.size(), 30u) << ReadFile("QUIZDRIL.HDR");
    EXPECT_EQ(lines[1].substr(0, 12), std::string(1, second) + "lank header");
    EXPECT_EQ(lines[2].substr(0, 12), std::string(1, third) + "lank header");
    for (const std::string& line : lines) EXPECT_EQ(line.size(), 70u);
  }
  ExpectNoTemporaryFiles();
}

}  // namespace
}  // namespace qd::test
