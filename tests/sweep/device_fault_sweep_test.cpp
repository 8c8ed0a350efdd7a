// The fault sweep: every screen that reads or writes a file or prints, with its K-th file or
// printer operation failing for every K its work reaches, each error number answered with Esc
// and with a repeat. One row of the table is one screen (see support/fault_sweep.h).
//
// Error numbers: every number a profile names (and one it does not) on the cheapest screen of
// that profile; one named and one unnamed number on the others. 255, the largest number a
// script can inject, checks that a three-digit number still fits the error row.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "drill/drill_driver.h"
#include "help_builder.h"
#include "menus/help_viewer.h"
#include "printing/header_editor.h"
#include "printing/printer_codes.h"
#include "printing/worksheet_options.h"
#include "setup/setup_editor.h"
#include "support/drill_fixture.h"
#include "support/fault_sweep.h"

namespace qd::test {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;
using Names = std::vector<std::string>;

constexpr Device kDisk = Device::Disk;
constexpr Device kPrinter = Device::Printer;

// --- Files the screens find ------------------------------------------------------------------

// One problem, 1 + 1, one try, no sounds: a drill the script answers wrongly with "3" (one
// digit: drawing large digits is the slow part of a drill).
std::string DrillSetupFile() {
  DrillSetup setup;
  setup.min_l = setup.max_l = setup.min_u = setup.max_u = 1;
  setup.trys = 1;
  setup.sond = 0;
  return SetupFileWith(1, setup);
}

// The default setup file but with four Add problems (a small worksheet) and Sets 5, so that a
// reset of the Add line changes the file.
std::string SmallSetupFile() {
  DrillSetup setup;
  setup.sets = 1;
  setup.prbs = 4;
  setup.min_l = 0;
  setup.max_l = 9;
  setup.min_u = 0;
  setup.max_u = 9;
  setup.unique = 100;
  return SetupFileWith(1, setup);
}

std::string Padded(std::string text) {
  text.resize(70, ' ');
  return text;
}

std::string WholeHeaderFile() {
  std::string bytes = Padded("Class 3B  @DATE----|") + "\r\n" + Padded("Second header") + "\r\n";
  for (int i = 3; i <= 30; ++i) bytes += Padded("Blank header") + "\r\n";
  return bytes;
}

const char* const kShortHeaderFile = "Class 3B\r\nSecond header\r\nThird\r\n";
const char* const kInstalledPrinter = "Alpha\r\nSet Page,27,64,2\r\nBold,27,69\r\n";
const char* const kPrinterDatabase =
    "* Beta\r\nSet Page,27,67,66\r\nCondensed,15\r\n* Custom\r\n* None\r\n";

std::string CustomCodeFile() { return Padded("My printer") + Padded("Set Page,27,80"); }

std::string HelpFile() {
  return help::BuildHelpFile(
      {{"Topic A", {"Page 1", "first page"}, 1}, {"Topic B", {"Page 2", "second page"}, 2}});
}

// Worksheet pages carry a sheet number drawn from the clock, which a wait on an error screen
// moves on: compare them without it.
std::string WithoutSheetNumbers(std::string bytes) {
  static const std::regex sheet(R"(( )\d{3}-(\d))");
  return std::regex_replace(bytes, sheet, "$1###-$2");
}

// --- The routines, each started by the script's first key ------------------------------------

void InTextMode(Context& ctx) { ctx.screen().SetMode(ScreenMode::Text); }

void Setup(Context& ctx) {
  InTextMode(ctx);
  SetupEditor(ctx);
}

void Drill(Context& ctx) {
  ctx.screen().SetMode(ScreenMode::Graphics);
  RunDrill(ctx, Operation::kAdd);
}

void AdditionWorksheet(Context& ctx) {
  InTextMode(ctx);
  WorksheetOptions(ctx, Operation::kAdd);
}

void HeaderList(Context& ctx) {
  InTextMode(ctx);
  std::string ignored;
  HeaderEditor(ctx, ignored, HeaderMode::List);
}

void ActiveHeader(Context& ctx) {
  std::string header = "as before";
  HeaderEditor(ctx, header, HeaderMode::ActiveHeader);
}

void Install(Context& ctx) {
  InTextMode(ctx);
  InstallPrinter(ctx);
}

void CodeMenu(Context& ctx) {
  InTextMode(ctx);
  PrinterCodeMenu(ctx, CodeMenuMode::Utilities);
}

void Help(Context& ctx) {
  InTextMode(ctx);
  HelpViewer(ctx);
}

// --- The table -------------------------------------------------------------------------------

const char* const kLeaveText = "<Esc> <Esc> <Esc>";
const char* const kLeaveDrill = "<Esc> y";
const char* const kFinishDrill = "s x 3 <Space>";  // one problem missed: the results prompt

std::vector<SweepScreen> Screens() {
  using P = ErrorProfile;
  const Files setup_file = {{"QUIZDRIL.DAT", SmallSetupFile()}};
  const Files drill_file = {{"QUIZDRIL.DAT", DrillSetupFile()}};
  const Files header_file = {{"QUIZDRIL.HDR", WholeHeaderFile()}};
  const Files short_header = {{"QUIZDRIL.HDR", kShortHeaderFile}};
  const Files help_file = {{"QUIZDRIL.HLP", HelpFile()}};
  const Files worksheet_files = {{"QUIZDRIL.DAT", SmallSetupFile()},
                                 {"QUIZDRIL.PRN", kInstalledPrinter},
                                 {"QUIZDRIL.HDR", WholeHeaderFile()}};
  Files worksheet_short_header = worksheet_files;
  worksheet_short_header[2].second = kShortHeaderFile;
  const Files printer_files = {{"QUIZDRIL.PDB", kPrinterDatabase},
                               {"QUIZDRIL.PRC", CustomCodeFile()},
                               {"QUIZDRIL.PRN", kInstalledPrinter}};
  const Names dat = {"QUIZDRIL.DAT"}, hdr = {"QUIZDRIL.HDR"}, prn = {"QUIZDRIL.PRN"},
              prn_hdr = {"QUIZDRIL.PRN", "QUIZDRIL.HDR"}, none = {};
  const std::string drill_done = kFinishDrill;
  // clang-format off
  return {
      // name, device, profile, errors, files, routine, before, work, leave, checked, printer view
      {"setup table loading", kDisk, P::SetupText, {72, 57}, setup_file, Setup,
       "", "s", kLeaveText, dat, nullptr},
      {"setup table with no setup file yet", kDisk, P::SetupText, {71, 53, 57}, {}, Setup,
       "", "s", kLeaveText, dat, nullptr},
      {"setup editor saving a changed line", kDisk, P::SetupText, {70, 53, 57}, setup_file, Setup,
       "s <Enter> 5", "<Enter> y", kLeaveText, dat, nullptr},
      {"setup editor resetting a line", kDisk, P::SetupText, {61, 57}, setup_file, Setup,
       "s", "R y", kLeaveText, dat, nullptr},
      {"setup editor resetting the colour line", kDisk, P::SetupText, {64, 57}, setup_file, Setup,
       "s <Up>", "R y", kLeaveText, dat, nullptr},
      {"drill setup loading", kDisk, P::SetupGraphic, {72, 76, 255}, drill_file, Drill,
       "", "s", kLeaveDrill, dat, nullptr},
      {"drill with no setup file yet", kDisk, P::SetupGraphic, {61, 57}, {}, Drill,
       "", "s", kLeaveDrill, dat, nullptr},
      {"drill result print-out", kPrinter, P::Drill, {25, 27, 68, 24}, drill_file, Drill,
       drill_done, "P", kLeaveDrill, dat, nullptr},
      {"drill result print-out reading the setup", kDisk, P::SetupGraphic,
       {70, 71, 72, 61, 68, 53, 64, 76, 57}, drill_file, Drill,
       drill_done, "P", kLeaveDrill, dat, nullptr},
      {"drill missed-problem print-out", kPrinter, P::PrintGraphic, {25, 27, 68, 57}, drill_file,
       Drill, drill_done + " <Space>", "P", kLeaveDrill, dat, nullptr},
      {"worksheet options setup loading", kDisk, P::SetupText,
       {70, 71, 72, 61, 64, 76, 68, 53, 57}, worksheet_files, AdditionWorksheet,
       "", "s", kLeaveText, dat, nullptr},
      {"worksheet print reading printer codes and header", kDisk, P::Quiet, {71, 57},
       worksheet_files, AdditionWorksheet, "s <Enter>", "P", kLeaveText, prn_hdr, nullptr},
      {"worksheet print completing a short header file", kDisk, P::Quiet, {61, 57},
       worksheet_short_header, AdditionWorksheet, "s <Enter>", "P", kLeaveText, prn_hdr, nullptr},
      {"worksheet printing", kPrinter, P::PrintText, {27, 24}, worksheet_files, AdditionWorksheet,
       "s <Enter>", "P", kLeaveText, prn_hdr, WithoutSheetNumbers},
      {"worksheet answer sheet printing", kPrinter, P::PrintText, {25, 57}, worksheet_files,
       AdditionWorksheet, "s <Enter> P", "P", kLeaveText, prn_hdr, WithoutSheetNumbers},
      {"worksheet printer menu reading the installed printer", kDisk, P::PrintText, {71, 57},
       worksheet_files, AdditionWorksheet, "s <Enter>", "M", kLeaveText, prn, nullptr},
      {"worksheet printer menu sending codes", kPrinter, P::PrintText, {27, 57}, worksheet_files,
       AdditionWorksheet, "s <Enter> M", "<Enter>", kLeaveText, prn, nullptr},
      {"header editor loading a short header file", kDisk, P::PrintText, {61, 57}, short_header,
       HeaderList, "", "s", kLeaveText, hdr, nullptr},
      {"header editor with no header file yet", kDisk, P::PrintText, {76, 57}, {}, HeaderList,
       "", "s", kLeaveText, hdr, nullptr},
      {"header editor saving an edited header", kDisk, P::PrintText, {70, 57}, header_file,
       HeaderList, "s E abc", "<Enter>", kLeaveText, hdr, nullptr},
      {"header editor making a header active", kDisk, P::PrintText, {72, 57}, header_file,
       HeaderList, "s <Down>", "<Enter>", kLeaveText, hdr, nullptr},
      {"header editor printing the list", kPrinter, P::PrintText, {27, 24}, header_file,
       HeaderList, "s", "P", kLeaveText, hdr, nullptr},
      {"active header for a page heading", kDisk, P::Quiet, {70, 57}, short_header, ActiveHeader,
       "", "s", "", hdr, nullptr},
      {"install printer reading the database", kDisk, P::PrintText, {76, 57}, printer_files,
       Install, "", "s", kLeaveText, prn, nullptr},
      {"install printer writing the installed printer", kDisk, P::PrintText, {61, 57},
       printer_files, Install, "s", "<Enter>", kLeaveText, prn, nullptr},
      {"install printer from the custom codes", kDisk, P::PrintText, {72, 57}, printer_files,
       Install, "s <Down>", "<Enter>", kLeaveText, prn, nullptr},
      {"printer code menu reading the installed printer", kDisk, P::PrintText,
       {70, 71, 72, 61, 64, 76, 53, 68, 57}, printer_files, CodeMenu,
       "", "s", kLeaveText, prn, nullptr},
      {"printer code menu with no installed printer", kDisk, P::PrintText, {53, 57}, {}, CodeMenu,
       "", "s", kLeaveText, prn, nullptr},
      {"printer code menu sending codes", kPrinter, P::PrintText, {25, 27, 68, 24}, printer_files,
       CodeMenu, "s", "<Enter>", kLeaveText, prn, nullptr},
      {"help viewer reading the index", kDisk, P::MenuHelp, {70, 71, 72, 61, 64, 76, 53, 68, 57},
       help_file, Help, "", "s", kLeaveText, none, nullptr},
      {"help viewer reading a page", kDisk, P::MenuHelp, {53, 57}, help_file, Help,
       "s", "<Enter>", kLeaveText, none, nullptr},
      {"help viewer paging forward", kDisk, P::MenuHelp, {71, 255}, help_file, Help,
       "s <Enter>", "<PgDn>", kLeaveText, none, nullptr},
      // A shared folder with links planted under the temporary files' names.
      {"setup editor saving past a planted TEMP.DAT link", kDisk, P::SetupText, {61},
       setup_file, Setup, "s <Enter> 5", "<Enter> y", kLeaveText, dat, nullptr, {"TEMP.DAT"}},
      {"setup file made past a planted TEMP.DAT link", kDisk, P::SetupText, {61}, {}, Setup,
       "", "s", kLeaveText, dat, nullptr, {"TEMP.DAT"}},
      {"header editor saving past a planted temp.hdr link", kDisk, P::PrintText, {61},
       header_file, HeaderList, "s E abc", "<Enter>", kLeaveText, hdr, nullptr, {"temp.hdr"}},
      {"install printer past a planted TEMP.PRN link", kDisk, P::PrintText, {61, 57},
       printer_files, Install, "s", "<Enter>", kLeaveText, prn, nullptr, {"TEMP.PRN"}},
  };
  // clang-format on
}

class DeviceFaultSweep : public ::testing::TestWithParam<SweepScreen> {};

TEST_P(DeviceFaultSweep, EveryFailedStepIsShownAndLeavesTheFilesWhole) {
  const SweepFigures figures = RunFaultSweep(GetParam());
  RecordProperty("work_steps", static_cast<int>(figures.work_steps));
  RecordProperty("runs", figures.runs);
  std::printf("[ sweep    ] %s: %ld steps, %d runs\n", GetParam().name.c_str(), figures.work_steps,
              figures.runs);
}

std::string CaseName(const ::testing::TestParamInfo<SweepScreen>& info) {
  std::string name;
  bool upper = true;
  for (char c : info.param.name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, DeviceFaultSweep, ::testing::ValuesIn(Screens()), CaseName);

}  // namespace
}  // namespace qd::test
