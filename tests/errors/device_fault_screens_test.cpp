// Every error profile shown through the headless host's fault tokens: a real file or printer
// operation fails with the injected number, and the screen of the profile in force handles it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/error_handling.h"
#include "support/headless_session.h"

namespace qd {
namespace {

struct FaultCase {
  ErrorProfile profile;
  ErrorGroup group;
  Device device;
  int error;
  int row;            // where the screen shows: 25 status line, 2 drill line, 0 nothing
  std::string shown;  // what the row holds from column 1 (status) or 15 (drill line)
  int16_t outcome;
};

std::string Line(const std::string& dump, int row) {
  // The text dump is UTF-8; the rows tested here are plain ASCII.
  size_t start = 0;
  for (int r = 1; r < row; ++r) start = dump.find('\n', start) + 1;
  return dump.substr(start, dump.find('\n', start) - start);
}

TEST(DeviceFaultScreens, EachProfileHandlesAnInjectedFault) {
  const std::vector<FaultCase> cases = {
      {ErrorProfile::Drill, ErrorGroup::Drill, Device::Printer, 27, 2,
       "PRINTER NOT READY     <Esc>-to continue", 1},
      {ErrorProfile::SetupGraphic, ErrorGroup::Setup, Device::Disk, 72, 2,
       "DISK MEDIA ERROR      <Esc>-to continue", 1},
      {ErrorProfile::SetupGraphic, ErrorGroup::Setup, Device::Disk, 76, 0, "", 2},
      {ErrorProfile::PrintGraphic, ErrorGroup::Print, Device::Printer, 68, 2,
       "DEVICE UNAVAILABLE    <Esc>-to continue", 1},
      {ErrorProfile::SetupText, ErrorGroup::Setup, Device::Disk, 61, 25,
       "   <Esc> - exit    DISK IS FULL    correct problem - any key to continue        ", 1},
      {ErrorProfile::SetupText, ErrorGroup::Setup, Device::Disk, 53, 0, "", 2},
      {ErrorProfile::MenuHelp, ErrorGroup::Menu, Device::Disk, 53, 25,
       "   <Esc> - exit    FILE NOT FOUND    correct problem - any key to continue      ", 1},
      {ErrorProfile::Options, ErrorGroup::Options, Device::Disk, 68, 25,
       "   <Esc> - exit    DEVICE UNAVAILABLE    correct problem - any key to continue  ", 1},
      {ErrorProfile::PrintText, ErrorGroup::Print, Device::Printer, 25, 25,
       "   <Esc> - exit    PRINTER NOT READY    correct problem - any key to continue   ", 1},
      {ErrorProfile::PrintText, ErrorGroup::Print, Device::Printer, 24, 25,
       "   <Esc> - exit       AN UNANTICIPATED ERROR HAS OCCURRED  # 24                 ", 1},
      {ErrorProfile::Quiet, ErrorGroup::Print, Device::Printer, 27, 0, "", 1},
  };
  for (const FaultCase& c : cases) {
    const bool printer = c.device == Device::Printer;
    // Given the fault switched on while the program waits, and the screen dumped at its next
    // wait (the error screen, if any), then Esc
    const std::string fault =
        std::string(printer ? "<printer-fault " : "<disk-fault ") + std::to_string(c.error) + ">";
    test::HeadlessSession s("a " + fault + " b <text err.txt> <Esc>");
    s.WriteFile("QUIZDRIL.DAT", "\"Add\",1\r\n");
    int16_t word = -1;
    s.Run([&](Context& ctx) {
      ctx.console.WaitKey();
      ctx.console.WaitKey();
      PutInForce(ctx, c.profile);
      DiskFile file;
      word = GuardedStep(ctx, c.group, [&] {
        return printer ? ctx.console.printer.Print("x")
                       : ctx.console.disk.Open("QUIZDRIL.DAT", FileMode::Input, file);
      });
    });
    const std::string what = "error " + std::to_string(c.error) + " on profile " +
                             std::to_string(static_cast<int>(c.profile));
    EXPECT_EQ(word, c.outcome) << what;
    EXPECT_EQ(s.PrinterBytes(), "") << what;
    if (c.row == 0) {
      EXPECT_FALSE(s.FileExists("err.txt")) << what << ": the program waited for a key";
      continue;
    }
    const std::string row = Line(s.ReadFile("err.txt"), c.row);
    if (c.row == 25) {
      EXPECT_EQ(row, c.shown) << what << ": the status row must fill exactly 80 columns";
    } else {
      EXPECT_EQ(row.substr(14, c.shown.size()), c.shown) << what;
    }
  }
}

}  // namespace
}  // namespace qd
