// The lines of the result report: the drill's setup, every set (two side by side) and the totals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/set_tally.h"
#include "model/setup_record.h"

namespace qd {

// One printer line. The pauses line of a timed drill ends the report without a line end; the
// form feed follows the last line.
struct ReportLine {
  std::string text;
  bool line_end = true;
  friend bool operator==(const ReportLine&, const ReportLine&) = default;
};

// Everything the report shows.
struct ReportFacts {
  SetupRecord setup;         // the drill's setup line as read for the report
  bool setup_loaded = true;  // false: the line could not be read
  std::string date;          // "MM-DD-YYYY"
  std::string pupil;         // the pupil's name (code page 437), or empty for the blank line
  int sheet_number = 0;
  QuizMode quiz_mode = QuizMode::kUntimed;
  const SetTally* tally = nullptr;
  int sets = 0;  // sets to report
  int16_t total_seconds = 0;
  int16_t pauses = 0;
};

// The report's lines, form feed excluded.
std::vector<ReportLine> ResultReportLines(const ReportFacts& facts);

}  // namespace qd
