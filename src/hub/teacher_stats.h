// What the teacher's pages show, worked out from a class's rows: the class at a glance (one line
// per pupil) and the facts to reteach (each problem asked, how often it went wrong). Plain
// functions over rows, so that the pages, the sheets of missed facts and the tests agree.
//
// The words of the pages:
//   a drill       a row of set "total" (the program writes one at the end of every drill);
//   a fact        one problem, its top number, sign and bottom number ("7 x 8");
//   missed        a fact answered wrongly, or right only after more than one try.
// Facts are counted from the rows of the sets (set 1 to 10) and their "asked" lists; a drill's
// total row repeats them and is left out.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "hub/result_row.h"

namespace qd::hub {

// The last and the best drill score of one operation.
struct OperationScores {
  double last = 0;
  double best = 0;
};

struct PupilGlance {
  std::string pupil;
  int drills = 0;                                 // drills in the range
  std::map<std::string, OperationScores> scores;  // by operation word ("Add"), drills only
  std::optional<double> seconds_per_problem;      // mean seconds of the problems asked
  std::optional<double> trend;                    // later half's mean score less the earlier's
  std::string last_seen;                          // "2026-12-21 09:31:05": newest row, any date
};

// The class at a glance summed a row at a time, so that a term of a class's rows is never held
// whole: Add each row of a range in their stored order (date, time, pupil, id), then Lines. Of
// a row's problems asked only their stored count and seconds are read, not the list.
class GlanceSums {
 public:
  void Add(const StoredRow& stored);
  // One line per pupil of `pupils` (in that order; pupils with no rows added too). `last_seen`
  // maps a pupil to the date and time of their newest row of any date.
  std::vector<PupilGlance> Lines(const std::vector<std::string>& pupils,
                                 const std::map<std::string, std::string>& last_seen) const;
  // The date and time of each pupil's newest row added ("2026-12-21 09:31:05"): when the rows
  // added are all of the class's, the pupils' last seen.
  std::map<std::string, std::string> Newest() const;

 private:
  struct Pupil {
    std::string newest_date, newest_time;
    int drills = 0;
    std::map<std::string, OperationScores> scores;
    std::vector<double> drill_scores;
    double seconds = 0;
    int problems = 0;
  };
  std::map<std::string, Pupil> pupils_;
};

// The lines of GlanceSums over `rows`.
std::vector<PupilGlance> ClassGlance(const std::vector<std::string>& pupils,
                                     std::span<const StoredRow> rows,
                                     const std::map<std::string, std::string>& last_seen);

// The pupils a class page lists: the roster and everyone with a row, each once, sorted.
std::vector<std::string> ClassPupils(const std::vector<std::string>& roster,
                                     const std::map<std::string, std::string>& last_seen);

struct FactCount {
  char sign = '+';  // '+', '-', 'x' or '/', as the rows send it
  int top = 0;
  int bottom = 0;
  int asked = 0;
  int missed = 0;
};

// A fact needs this many askings before its share says something; fewer are marked too few.
inline constexpr int kFewestAskings = 3;

// The facts asked in the set rows of a range, counted a row at a time (a drill's total row,
// which repeats its sets' problems, is left out), so that the rows are never held whole.
class FactCounts {
 public:
  void Add(const StoredRow& stored);
  // Every fact counted, by sign ("+-x/"), then top, then bottom.
  std::vector<FactCount> Facts() const;

 private:
  std::map<std::tuple<std::size_t, int, int>, FactCount> facts_;  // by sign's place, top, bottom
};

// The facts of FactCounts over `rows`.
std::vector<FactCount> CountFacts(std::span<const StoredRow> rows);

// The facts missed at least once, the most missed first (then the larger share of misses, then
// the order of CountFacts); at most `count` of them.
std::vector<FactCount> MostMissed(std::span<const FactCount> facts, std::size_t count);

// "7 × 8: missed 9 of 14", with the signs of arithmetic (+ − × ÷).
std::string FactInWords(const FactCount& fact);

}  // namespace qd::hub
