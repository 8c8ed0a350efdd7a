// A program file brought in from outside: taken when the program's readers read it and the setup
// editor would let a user save each setup line, refused with the reason otherwise.
#include "host/file_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "setup/setup_file.h"
#include "support/case_name.h"

namespace qd {
namespace {

// The default setup file with `from` replaced by `to` (once).
std::string SetupWith(const std::string& from, const std::string& to) {
  std::string bytes(DefaultSetupFileBytes());
  const auto at = bytes.find(from);
  // If the default file no longer contains `from`, this reports the text that was sought, and the
  // replace below then throws std::out_of_range because npos lies past the end.
  EXPECT_NE(at, std::string::npos) << from;
  return bytes.replace(at, from.size(), to);
}

std::string RandomBytes(size_t size) {
  // The seed is fixed and the standard defines the sequence of mt19937, so each run tests the same
  // bytes. Only the low 8 bits of each draw are kept.
  std::mt19937 random(20261221);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// One file offered to the check and the verdict expected on it. The name matters as much as the
// bytes, since it decides whether the file is one of the program's and which rules apply.
struct FileCase {
  const char* what;
  std::string name;
  std::function<std::string()> bytes;  // made when the test runs, after the program's tables
  std::string refusal;                 // a part of the reason, or "" for a file that is taken
};

class FileCheckTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileCheckTest, TakesOrRefusesWithTheReason) {
  const FileCase& c = GetParam();
  // The current directory belongs to the whole process, so a check that left it changed would also
  // affect tests that run later.
  const auto before = std::filesystem::current_path();
  const std::string reason = WhyFileIsRefused(c.name, c.bytes());
  // An empty refusal needs its own branch with an exact comparison: find("") succeeds at position
  // 0 of any reason, so the search below would let a wrongly refused file pass.
  if (c.refusal.empty()) {
    EXPECT_EQ(reason, "") << c.what;
  } else {
    EXPECT_NE(reason.find(c.refusal), std::string::npos) << c.what << ": " << reason;
  }
  EXPECT_EQ(std::filesystem::current_path(), before) << "the current directory comes back";
}

std::string Default() { return std::string(DefaultSetupFileBytes()); }

// The setup cases go from bytes that are no setup file at all, through missing and misplaced
// lines, to single values and pairs of values. The rest turn on name and size. The size limit is
// inclusive: kMaxProgramFileBytes spaces are taken, and one more is refused.
INSTANTIATE_TEST_SUITE_P(
    Uploads, FileCheckTest,
    ::testing::Values(
        FileCase{"the default setup", "QUIZDRIL.DAT", [] { return Default(); }, ""},
        FileCase{"7 sets of subtraction, as the editor saves them", "QUIZDRIL.DAT",
                 [] { return SetupWith("\"Subtract\",10,", "\"Subtract\",7,"); }, ""},
        FileCase{"5 KB of random bytes", "QUIZDRIL.DAT", [] { return RandomBytes(5000); },
                 "not a setup file the program can use: line 1 is not the Add line"},
        FileCase{"the first two lines only", "QUIZDRIL.DAT", [] { return Default().substr(0, 80); },
                 "the program cannot read it (\"<Esc> - exit AN UNANTICIPATED ERROR HAS OCCURRED # "
                 "62\")"},
        FileCase{"an empty setup file", "QUIZDRIL.DAT", [] { return std::string(); },
                 "the program cannot read it"},
        FileCase{"the lines out of order", "QUIZDRIL.DAT",
                 [] { return SetupWith("\"Subtract\"", "\"Add\""); },
                 "line 2 is not the Subtract line"},
        FileCase{"no sets", "QUIZDRIL.DAT",
                 [] { return SetupWith("\"Multiply\",10,", "\"Multiply\",0,"); },
                 "line 3 (Multiply) holds Sets 0, which the setup editor does not allow"},
        FileCase{"a divisor range of 0 to 0", "QUIZDRIL.DAT",
                 [] {
                   // Turns the 1,9 after 1234 into 0,0. That range is not upside down, so the
                   // refusal has to come from the rule on MinL itself. The long pattern makes sure
                   // the Divide line is the one changed.
                   return SetupWith("\"Divide\",10,10,3,5,1,0,1234,1,9,1,99",
                                    "\"Divide\",10,10,3,5,1,0,1234,0,0,1,99");
                 },
                 "line 4 (Divide) holds MinL 0"},
        FileCase{"a lower range upside down", "QUIZDRIL.DAT",
                 [] {
                   // Swaps 0,9 to 9,0, so the refusal comes from comparing the two ends with each
                   // other rather than from a limit on one of them.
                   return SetupWith("\"Add\",10,10,3,5,1,0,1234,0,9",
                                    "\"Add\",10,10,3,5,1,0,1234,9,0");
                 },
                 "line 1 (Add): <MinL> must be less than or equal to <MaxL>"},
        FileCase{"a colour of 9", "QUIZDRIL.DAT",
                 [] { return SetupWith("\"Color\",1", "\"Color\",9"); },
                 "line 6 (Color) holds Sets 9"},
        FileCase{"a header file", "QUIZDRIL.HDR", [] { return std::string(70, 'H') + "\r\n"; }, ""},
        FileCase{"1 MiB of headers", "QUIZDRIL.HDR",
                 [] { return std::string(kMaxProgramFileBytes, ' '); }, ""},
        FileCase{"a byte over 1 MiB", "QUIZDRIL.HDR",
                 [] { return std::string(kMaxProgramFileBytes + 1, ' '); },
                 "it is 1048577 bytes, and the program's files are at most 1048576 bytes (1 MiB)"},
        FileCase{"custom codes", "QUIZDRIL.PRC", [] { return std::string(140, 'c'); }, ""},
        FileCase{"a file of another name", "NOTES.TXT", [] { return std::string("x"); },
                 "not one of the program's files"},
        FileCase{"the help file, which comes with the page", "QUIZDRIL.HLP",
                 [] { return std::string("x"); }, "not one of the program's files"}),
    test::NumberedCaseName([](const FileCase& c) { return c.what; }));

}  // namespace
}  // namespace qd
