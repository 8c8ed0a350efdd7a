// A FIFO or a device in place of one of the program's files: every screen that reads the file
// shows its own device error (68, DEVICE UNAVAILABLE) at once, instead of waiting forever in
// the open or reading without end, and leaves the special file as it found it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/device_errors.h"
#include "support/fault_sweep.h"
#include "support/headless_session.h"

namespace qd::test {
namespace {

namespace fs = std::filesystem;

// What a run may take at most; a run that hangs is killed then.
constexpr int kRunLimitSeconds = 30;

enum class Special { Fifo, LinkToZero };

struct SpecialCase {
  const char* what;
  const char* name;
  Special special;
  const char* keys;  // from the start of the program to the screen that reads the file
  ErrorProfile profile;
};

// The shipped help file and printer database are copied in anew over a link to a device (the
// device is older than they are), so those two are tried as FIFOs only.
const SpecialCase kCases[] = {
    {"setup table", "QUIZDRIL.DAT", Special::Fifo, "<F10> <Enter>", ErrorProfile::SetupText},
    {"drill", "QUIZDRIL.DAT", Special::LinkToZero, "<Enter>", ErrorProfile::SetupGraphic},
    {"header list", "QUIZDRIL.HDR", Special::Fifo, "<F10> <Right> <Right> <Enter> <Enter>",
     ErrorProfile::PrintText},
    {"header list", "QUIZDRIL.HDR", Special::LinkToZero, "<F10> <Right> <Right> <Enter> <Enter>",
     ErrorProfile::PrintText},
    {"install printer", "QUIZDRIL.PDB", Special::Fifo,
     "<F10> <Right> <Right> <Enter> <Down> <Down> <Enter>", ErrorProfile::PrintText},
    {"printer code menu", "QUIZDRIL.PRN", Special::Fifo,
     "<F10> <Right> <Right> <Enter> <Down> <Enter>", ErrorProfile::PrintText},
    {"printer code menu", "QUIZDRIL.PRN", Special::LinkToZero,
     "<F10> <Right> <Right> <Enter> <Down> <Enter>", ErrorProfile::PrintText},
    {"help viewer", "QUIZDRIL.HLP", Special::Fifo, "<F10> <Right> <Right> <Right> <Enter>",
     ErrorProfile::MenuHelp},
};

bool IsStillSpecial(const SpecialCase& c) {
  return c.special == Special::Fifo ? fs::is_fifo(fs::symlink_status(c.name))
                                    : fs::is_symlink(fs::symlink_status(c.name));
}

// Row `row` (1-25) of a text dump.
std::string DumpedRow(const std::string& dump_file, int row) {
  std::ifstream in(dump_file);
  std::string line;
  for (int r = 1; r <= row && std::getline(in, line); ++r) {
  }
  return line;
}

TEST(SpecialFiles, EveryReaderRefusesAFifoOrDeviceWithItsOwnDeviceErrorAtOnce) {
  for (const SpecialCase& c : kCases) {
    SCOPED_TRACE(std::string(c.what) + " with " + c.name +
                 (c.special == Special::Fifo ? " a FIFO" : " a link to /dev/zero"));
    ScopedTempDir dir;
    if (c.special == Special::Fifo) {
      ASSERT_EQ(::mkfifo(c.name, 0644), 0);
    } else {
      fs::create_symlink("/dev/zero", c.name);
    }
    // The run is killed (exit 137) if it hangs.
    const std::string command = "timeout -s KILL " + std::to_string(kRunLimitSeconds) + " '" +
                                QD_BINARY + "' --headless --keys '" + c.keys +
                                "' --text screen.txt >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "137: the program hung and was killed";
    const ExpectedErrorScreen expected =
        ExpectedScreen(c.profile, device_error::kDeviceUnavailable);
    const std::string row = DumpedRow("screen.txt", expected.row);
    EXPECT_EQ(row.substr(expected.column - 1, expected.text.size()), expected.text)
        << "row " << expected.row << " shows: " << row;
    EXPECT_TRUE(IsStillSpecial(c)) << "the special file was replaced";
  }
}

}  // namespace
}  // namespace qd::test
