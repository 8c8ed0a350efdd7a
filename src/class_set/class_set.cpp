#include "class_set/class_set.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "class_set/class_set_host.h"
#include "class_set/class_set_options.h"
#include "console/console.h"
#include "console/safe_file.h"
#include "generator/problem_generator.h"
#include "host/exit_status.h"
#include "host/front_end_prologue.h"
#include "host/options_table.h"
#include "host/printout/escp_interpreter.h"
#include "host/printout/pdf_printer.h"
#include "host/printout/pdf_renderer.h"
#include "host/printout/printout_file.h"
#include "host/printout/printout_names.h"
#include "host/printout/system_paper.h"
#include "host/wall_clock.h"
#include "printing/layout_proposal.h"
#include "printing/print_worksheet.h"
#include "printing/worksheet_options.h"
#include "program/context.h"
#include "setup/setup_file.h"

namespace qd {
namespace {

// Fresh draws tried for one sheet before a set of that many sheets is given up: sheet numbers
// run from 100 to 999, so a new one turns up long before this.
constexpr int kTriesPerSheet = 2000;

// One worksheet as the Print menu makes it: the setup line's problems, the proposed layout, the
// default line type.
struct Sheet {
  Operation operation = Operation::kAdd;
  int count = 0;
  PageLayout layout;
  ProblemRanges ranges;
  std::vector<WorksheetProblem> problems;
  LineType line_type = kLineDash;
  int16_t number = 0;
};

bool PrintPages(Context& ctx, const Sheet& s) {
  return PrintWorksheetPagesOnly(ctx, s.operation, s.problems,
                                 {s.layout.across, s.layout.down, s.line_type}, s.layout.pages);
}

bool PrintAnswers(Context& ctx, const Sheet& s) {
  ctx.printing.sheet_number = s.number;
  return PrintAnswerSheetOnly(ctx, s.operation, s.problems, {s.layout.across, s.layout.down},
                              s.layout.pages);
}

// What the screen said when the program stopped to wait: its error line, or the whole screen's
// text when it has none.
std::string ScreenSays(const Screen& screen) {
  for (int row = kTextRows; row >= 1; --row) {
    std::string text;
    for (int column = 1; column <= kTextColumns; ++column) {
      text += static_cast<char>(screen.CurrentFrame().CellAt(row, column).ch);
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    return "the program stopped at \"" + text + "\"";
  }
  return "the program stopped at an empty screen";
}

// Why the set stopped at a screen that waits for a key: a file refused outright, what is wrong
// with the setup file, or else what the screen said.
std::string WhyItStopped(Context& ctx, const ClassSetHost& host, Operation operation) {
  if (!host.Refused().empty()) return host.Refused();
  if (std::string problem = SetupLineProblem(ctx.console.disk, NumberOf(operation));
      !problem.empty()) {
    return problem;
  }
  return ScreenSays(ctx.screen());
}

// The setup line of `operation` planned as a worksheet; false (with `error`) when it has none.
bool PlanSheet(Context& ctx, Operation operation, Sheet& sheet, std::string& error) {
  SetupRecord setup;
  if (!LoadSetup(ctx, NumberOf(operation), setup, SetupScreens::kText)) {
    error = "the setup file QUIZDRIL.DAT could not be read";
    return false;
  }
  sheet.operation = operation;
  sheet.count = std::clamp(setup.sets * setup.prbs, 0, kMaxProblems);
  if (sheet.count == 0) {
    error = "the setup line of this operation asks for no problems";
    return false;
  }
  sheet.layout = ProposeLayout(sheet.count, operation);
  sheet.ranges = setup.Ranges();
  sheet.ranges.mix = WorksheetMix(sheet.ranges.mix);
  sheet.line_type = DefaultLineType(operation);
  return true;
}

// Prints one freshly generated worksheet whose sheet number is not in `taken`.
bool PrintFreshSheet(Context& ctx, ClassSetHost& host, Sheet& sheet,
                     const std::vector<int16_t>& taken, std::string& bytes) {
  for (int attempt = 0; attempt < kTriesPerSheet; ++attempt) {
    host.PassTicks(1);  // a new seed for the problems and the sheet number
    ProblemList list{};
    GenerateProblems(ctx, sheet.operation, sheet.count, sheet.ranges, list);
    sheet.problems = WorksheetProblemsOf(list, sheet.count);
    const bool printed = PrintPages(ctx, sheet);
    bytes = host.TakeBytes();
    if (!printed) return false;
    sheet.number = ctx.printing.sheet_number;
    if (std::find(taken.begin(), taken.end(), sheet.number) == taken.end()) return true;
  }
  return false;
}

std::string ClassSetPdf(const ClassSetBytes& set, std::optional<Paper> paper, std::string& error) {
  printout::EscpInterpreter interpreter;
  for (const std::string& bytes : set.worksheets) interpreter.Feed(bytes);
  for (const std::string& bytes : set.answers) interpreter.Feed(bytes);
  printout::PaperChoice choice;
  choice.forced = paper;
  if (!paper) choice.fallback = printout::SystemPaper().value_or(Paper::Letter);
  std::string pdf;
  if (!printout::RenderPdf(interpreter.Finish(), choice, pdf, error)) pdf.clear();
  return pdf;
}

int MakeClassSet(const ClassSetOptions& o, std::ostream& out, std::ostream& err) {
  // A file that --out may not replace is said before any work is done.
  if (!o.out_path.empty() && o.out_path != kStandardOutput) {
    if (std::string refusal = printout::ReplaceRefusal(o.out_path); !refusal.empty()) {
      err << "quizdrill: " << refusal << "\n";
      return kExitFailed;
    }
  }
  const WallClock clock;  // the set's name tells when it was made
  const printout::JobStamp begun{clock.Date(), clock.SecondsSinceMidnight()};
  ClassSetHost host(ClassSetStartTick(o.seed));
  Console console(host);
  Context ctx(console);
  ClassSetBytes set = PrintClassSet(ctx, host, o.operation, o.sheets, o.answers);
  if (!set.error.empty()) {
    err << "quizdrill: the worksheets could not be made: " << set.error << "\n";
    return kExitFailed;
  }
  std::string error;
  const std::string pdf = ClassSetPdf(set, o.paper, error);
  if (pdf.empty()) {
    err << "quizdrill: cannot draw the PDF: " << error << "\n";
    return kExitFailed;
  }
  if (o.out_path == kStandardOutput) {
    out.write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
    out.flush();
    return out ? kExitOk : kExitFailed;
  }
  const printout::PlacedFile placed =
      o.out_path.empty()
          ? printout::PlaceNewPrintout(
                printout::kPrintoutFolder,
                printout::ClassSetStem(o.operation, o.sheets, set.sheet_numbers.front(), begun),
                pdf)
          : printout::ReplaceWithPrintout(o.out_path, pdf);
  if (!placed.ok()) {
    err << "quizdrill: " << placed.error << "\n";
    return kExitFailed;
  }
  out << std::filesystem::absolute(placed.path).string() << std::endl;
  return kExitOk;
}

}  // namespace

ClassSetBytes PrintClassSet(Context& ctx, ClassSetHost& host, Operation operation, int sheets,
                            bool answers) {
  ClassSetBytes set;
  std::vector<Sheet> made;
  try {
    Sheet plan;
    if (!PlanSheet(ctx, operation, plan, set.error)) return set;
    for (int n = 0; n < sheets; ++n) {
      Sheet sheet = plan;
      std::string bytes;
      if (!PrintFreshSheet(ctx, host, sheet, set.sheet_numbers, bytes)) {
        set.error = "no new sheet number for sheet " + std::to_string(n + 1);
        return set;
      }
      set.sheet_numbers.push_back(sheet.number);
      set.worksheets.push_back(std::move(bytes));
      made.push_back(std::move(sheet));
    }
    for (const Sheet& sheet : made) {
      if (!answers) break;
      const bool printed = PrintAnswers(ctx, sheet);
      set.answers.push_back(host.TakeBytes());
      if (!printed) break;
    }
  } catch (const HostQuit&) {
    set.error = WhyItStopped(ctx, host, operation);
  }
  return set;
}

int RunClassSet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ClassSetOptions options;
  FrontEndSteps steps;
  steps.parse = [&](std::string& error) {
    error = ParseClassSetOptions(args, options);
    return options.action;
  };
  steps.help = HelpText;
  steps.version = VersionText;
  steps.prepare = [&] {
    if (options.out_path != kStandardOutput) KeepPathFromHere(options.out_path);
    return EnterFolderSaying(options.folder, err);
  };
  steps.run = [&] {
    RemoveTemporaryFilesOnSignals();  // a set stopped while its PDF is written leaves none
    return MakeClassSet(options, out, err);
  };
  return RunFrontEnd(steps, out, err);
}

}  // namespace qd
