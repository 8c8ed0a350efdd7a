#include "drill/result_printout.h"

#include "console/number_format.h"
#include "drill/message_line.h"
#include "errors/error_handling.h"
#include "program/context.h"
#include "setup/setup_file.h"

namespace qd {

namespace {

constexpr int kPrintingColumn = 30;

}  // namespace

void PrintResults(Context& ctx, Operation operation, int sets, int sheet_number) {
  PutInForce(ctx, ErrorProfile::Drill);
  ReportFacts facts;
  const bool read = LoadSetup(ctx, NumberOf(operation), facts.setup, SetupScreens::kGraphic);
  facts.setup_loaded = read && (facts.setup.sets != 0 || facts.setup.prbs != 0);
  facts.date = ctx.console.Date();
  facts.sheet_number = sheet_number;
  // The drill's own quiz mode: the same as the line's, and still known when the line is not.
  facts.quiz_mode = ctx.drill.quiz_mode;
  facts.tally = &ctx.drill_screen.tally;
  facts.sets = sets;
  facts.total_seconds = ctx.drill.seconds_count;
  facts.pauses = ctx.drill.pause_count;
  facts.pupil = ctx.results.PupilName();

  Screen& screen = ctx.screen();
  ClearMessageLine(screen);
  ShowAt(screen, kMessageRow, kPrintingColumn, "PRINTING");

  // Every line is a guarded step: once the pupil gives a failed line up, nothing more is sent.
  Printer& printer = ctx.console.printer;
  PrintJobScope job(printer,
                    {PrintJobKind::Results, operation, static_cast<int16_t>(sheet_number)});
  for (const ReportLine& line : ResultReportLines(facts)) {
    const auto send = [&] { return printer.Print(line.text, line.line_end); };
    if (GuardedStep(ctx, ErrorGroup::Drill, send) != outcome::kGoOn) return;
  }
  if (GuardedStep(ctx, ErrorGroup::Drill, [&] { return printer.FormFeed(); }) != outcome::kGoOn) {
    return;
  }
  GuardedStep(ctx, ErrorGroup::Drill, [&] { return job.End(); });
}

}  // namespace qd
