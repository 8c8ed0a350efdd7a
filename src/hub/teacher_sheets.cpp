#include "hub/teacher_sheets.h"

#include <climits>

#include "class_set/class_set_host.h"
#include "console/console.h"
#include "console/cp437.h"
#include "host/printout/escp_interpreter.h"
#include "host/printout/pdf_renderer.h"
#include "host/printout/system_paper.h"
#include "model/operation.h"
#include "printing/print_worksheet.h"
#include "program/context.h"

namespace qd::hub {
namespace {

constexpr int kFirstSheetNumber = 101;
constexpr int kAcross = 10;  // as the drill prints its missed problems
constexpr int kDown = 10;

bool Fits(int value) { return value >= INT16_MIN && value <= INT16_MAX; }

// The facts the printer can print (its numbers are 16-bit), with their answers.
std::vector<WorksheetProblem> ProblemsOf(const std::vector<FactCount>& facts) {
  std::vector<WorksheetProblem> problems;
  for (const FactCount& fact : facts) {
    if (!Fits(fact.top) || !Fits(fact.bottom)) continue;
    const auto top = static_cast<int16_t>(fact.top), bottom = static_cast<int16_t>(fact.bottom);
    problems.push_back({top, bottom, fact.sign, ExactAnswer(top, bottom, fact.sign)});
  }
  return problems;
}

// The operation whose layout prints `problems`: theirs when they share one sign, else Variety,
// where each problem is printed in the layout of its own sign.
Operation OperationOf(const std::vector<WorksheetProblem>& problems) {
  for (const WorksheetProblem& p : problems) {
    if (p.sign != problems.front().sign) return Operation::kVariety;
  }
  if (problems.empty()) return Operation::kAdd;
  return OperationOfSign(std::string_view(&problems.front().sign, 1)).value_or(Operation::kVariety);
}

// A name as printer text: code page 437, a '?' for each character the PC lacks.
std::string PrinterText(const std::string& utf8) {
  std::string text;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> c = NextUtf8(utf8, i);
    if (!c) break;
    text += static_cast<char>(UnicodeToCp437(*c).value_or('?'));
  }
  return text;
}

// One pupil's page (and its page of answers) as printer bytes.
std::string SheetBytes(const PupilSheet& sheet, int number, bool answers) {
  ClassSetHost host(0);  // the sheets draw nothing at random: any start will do
  Console console(host);
  Context ctx(console);
  const std::vector<WorksheetProblem> problems = ProblemsOf(sheet.facts);
  const Operation operation = OperationOf(problems);
  const SheetLayout layout{kAcross, kDown, DefaultLineType(operation)};
  const std::string name = PrinterText(sheet.pupil);
  bool printed = false;
  try {
    printed =
        PrintPupilMissedSheet(ctx, name, operation, problems, layout, number, false) &&
        (!answers || PrintPupilMissedSheet(ctx, name, operation, problems, layout, number, true));
  } catch (const HostQuit&) {  // a wait for a key: an error screen, which a print to memory
  }                            // never shows
  return printed ? host.TakeBytes() : std::string();
}

}  // namespace

std::string MissedFactsPdf(const std::vector<PupilSheet>& sheets, bool answers,
                           std::string& error) {
  printout::EscpInterpreter interpreter;
  int number = kFirstSheetNumber;
  for (const PupilSheet& sheet : sheets) {
    const std::string bytes = SheetBytes(sheet, number++, answers);
    if (bytes.empty()) {
      error = "the sheet of " + sheet.pupil + " could not be printed";
      return {};
    }
    interpreter.Feed(bytes);
  }
  printout::PaperChoice paper;
  paper.fallback = printout::SystemPaper().value_or(Paper::Letter);
  std::string pdf;
  if (!printout::RenderPdf(interpreter.Finish(), paper, pdf, error)) pdf.clear();
  return pdf;
}

}  // namespace qd::hub
