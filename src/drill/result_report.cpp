/*
 * Lays out the printed report of a drill as a list of text lines, without touching the printer.
 * ResultReportLines passes one Report through the header, setup, sets and totals steps in the
 * order they appear on paper, and each step appends its lines. The facts must carry a tally,
 * because the totals read it even when no set is reported. The quiz mode in the facts, not the one
 * in the setup record, decides which timed lines appear.
 */
#include "drill/result_report.h"

#include "console/number_format.h"

namespace qd {

namespace {

constexpr int kLeftColumn = 10;
constexpr int kRightColumn = 45;
constexpr const char* kSetScore = "Score     = ###.# %";

const char* TestModeText(QuizMode quiz_mode) {
  switch (quiz_mode) {
    case QuizMode::kUntimed:
      return "Number of trys";
    case QuizMode::kCountDown:
      return "Number of trys and time";
    case QuizMode::kSpeedTest:
      return "Speed test - timed";
    default:
      return "";
  }
}

std::string Num(double value) { return PrintedNumber(value); }

// Builds the report line by line, placing text at printer columns with blanks.
class Report {
 public:
  void Empty() { lines_.push_back({}); }
  // `text` at `column` of a new line.
  void At(int column, const std::string& text) { lines_.push_back({Pad(column) + text}); }
  // `left` at the left column and `right` at the right column of one line.
  void Pair(const std::string& left, const std::string& right) {
    std::string text = Pad(kLeftColumn) + left;
    // With the left column at 10 and the right at 45, the left text has 35 places. A shorter text
    // is filled up so that the line is 44 characters long and the right text starts at column 45;
    // a longer one is kept whole and pushes the right text along.
    if (static_cast<int>(text.size()) < kRightColumn - 1) text.resize(kRightColumn - 1, ' ');
    lines_.push_back({text + right});
  }
  // Acts on the line added last, so at least one line must have been added before.
  void EndWithoutLineEnd() { lines_.back().line_end = false; }
  std::vector<ReportLine> Take() { return std::move(lines_); }

 private:
  // Columns count from 1: column 10 takes 9 blanks. Column 0 would ask for a negative count, so 1
  // is the smallest.
  static std::string Pad(int column) { return std::string(column - 1, ' '); }
  std::vector<ReportLine> lines_;
};

// The 40 columns of the NAME line: a line to write on, or the pupil's name in their place.
std::string NameField(const std::string& pupil) {
  constexpr size_t kWidth = 40;
  if (pupil.empty()) return std::string(kWidth, '_');
  // A longer name is cut to 40 bytes and a shorter one filled up, so the date after it keeps its
  // column.
  std::string field = pupil.substr(0, kWidth);
  field.resize(kWidth, ' ');
  return field;
}

void AddHeader(Report& report, const ReportFacts& f) {
  report.Empty();
  report.Empty();
  report.At(kLeftColumn, "NAME " + NameField(f.pupil) + "   " + f.date);
  report.At(kLeftColumn, "#" + std::to_string(f.sheet_number));
  report.Empty();
  report.Empty();
  report.At(kLeftColumn, "SETUP");
  report.Empty();
}

void AddSetup(Report& report, const ReportFacts& f) {
  // Without a setup line there are no figures to list, so one notice takes their place; the sets
  // and totals still follow from the tally.
  if (!f.setup_loaded) {
    report.At(kLeftColumn, "SETUP DATA NOT AVAILABLE - DISK COULD NOT BE ACCESSED");
    return;
  }
  const SetupRecord& s = f.setup;
  report.At(kLeftColumn, "Selection        =  " + s.type);
  report.At(kLeftColumn, "Number of Sets   = " + Num(s.sets));
  report.At(kLeftColumn, "Problems per Set = " + Num(s.prbs));
  report.At(kLeftColumn, "Total problems   = " + Num(s.sets * s.prbs));
  report.At(kLeftColumn, std::string("Test mode        =  ") + TestModeText(f.quiz_mode));
  if (f.quiz_mode == QuizMode::kUntimed || f.quiz_mode == QuizMode::kCountDown)
    report.At(kLeftColumn, "Number of trys   = " + Num(s.trys));
  if (f.quiz_mode == QuizMode::kCountDown)
    report.At(kLeftColumn, "Time allowed     = " + Num(s.time));
  if (OperationOfLineName(s.type) == Operation::kVariety) {
    report.At(kLeftColumn, std::string("Variety mix      =  ") + std::string(ReportText(s.key2)));
  }
  report.At(kLeftColumn, "Upper range      = " + Num(s.min_u) + "-" + Num(s.max_u));
  report.At(kLeftColumn, "Lower range      = " + Num(s.min_l) + "-" + Num(s.max_l));
  report.At(kLeftColumn, "Number of unique = " + Num(s.unique));
}

// The lines of one set, one text per line.
std::vector<std::string> SetBlock(const ReportFacts& f, int set) {
  const SetTally& t = *f.tally;
  std::vector<std::string> lines = {
      "SET" + NumberText(set),
      "Problems  = " + Num(t.Problems(set)),
      "Correct   = " + Num(t.CorrectIn(set)),
      FormatUsing(kSetScore, ScorePercent(t.CorrectIn(set), t.Problems(set))),
  };
  if (f.quiz_mode == QuizMode::kSpeedTest)
    lines.push_back("Time      = " + Num(t.SecondsIn(set)) + "secs");
  return lines;
}

void AddSets(Report& report, const ReportFacts& f) {
  // Each round takes two sets. With 3 sets, sets 1 and 2 share their lines, then set 3 equals
  // f.sets and stands alone at the left; with 0 sets nothing is added.
  for (int set = 1; set <= f.sets; set += 2) {
    report.Empty();
    const std::vector<std::string> left = SetBlock(f, set);
    if (set == f.sets) {
      for (const std::string& line : left) report.At(kLeftColumn, line);
      continue;
    }
    const std::vector<std::string> right = SetBlock(f, set + 1);
    // Both blocks follow the same quiz mode and so have equal length, which makes right[i] valid
    // for each i.
    for (size_t i = 0; i < left.size(); ++i) report.Pair(left[i], right[i]);
  }
}

void AddTotals(Report& report, const ReportFacts& f) {
  const SetTally& t = *f.tally;
  const int problems = t.TotalProblems(f.sets);
  const int correct = t.TotalCorrect(f.sets);
  report.Empty();
  report.At(kLeftColumn, "TOTALS");
  report.At(kLeftColumn, "Problems  = " + Num(problems));
  report.At(kLeftColumn, "Correct   = " + Num(correct));
  report.At(kLeftColumn, FormatUsing(kSetScore, ScorePercent(correct, problems)));
  if (f.quiz_mode == QuizMode::kSpeedTest)
    report.At(kLeftColumn, "Time      = " + Num(f.total_seconds) + "secs");
  // The pauses line of the timed modes is the one line that ends without a line end.
  if (f.quiz_mode == QuizMode::kCountDown || f.quiz_mode == QuizMode::kSpeedTest) {
    report.At(kLeftColumn, "Pauses    = " + Num(f.pauses));
    report.EndWithoutLineEnd();
  }
}

}  // namespace

std::vector<ReportLine> ResultReportLines(const ReportFacts& facts) {
  Report report;
  AddHeader(report, facts);
  AddSetup(report, facts);
  report.Empty();
  report.Empty();
  report.At(kLeftColumn, "RESULTS");
  AddSets(report, facts);
  AddTotals(report, facts);
  return report.Take();
}

}  // namespace qd
