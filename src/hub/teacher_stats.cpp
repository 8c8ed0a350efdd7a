/*
 * Boils stored result rows down to per-pupil summaries and per-fact tallies. GlanceSums and
 * FactCounts each take rows one at a time through Add and keep running sums in a map; Lines,
 * Newest and Facts then read those maps without changing them. A row's set number decides its
 * path: total rows feed drill counts, scores and trend, while the other rows feed seconds per
 * problem and the fact counts. Only FactCounts parses the "asked" text, through AskedReader.
 * ClassGlance and CountFacts wrap the same accumulators for callers that already hold their rows,
 * and MostMissed ranks what Facts returns.
 */
#include "hub/teacher_stats.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <tuple>

#include "model/operation.h"

namespace qd::hub {
namespace {

constexpr int kTotalSet = 0;  // the set number of a drill's total row

bool IsDrill(const StoredRow& stored) { return stored.row.set == kTotalSet; }

// Needs at least one value, since an empty span would divide zero by zero; Trend's size check
// guarantees that for both halves.
double Mean(std::span<const double> values) {
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

// The later half's mean score less the earlier half's; the middle drill of an odd count is
// counted with the later half.
std::optional<double> Trend(const std::vector<double>& scores) {
  if (scores.size() < 2) return std::nullopt;
  // Integer division gives the odd drill to the later half: for 60, 70, 80 half is 1, so the trend
  // is 75 - 60 = 15.
  const std::size_t half = scores.size() / 2;
  const std::span<const double> all(scores);
  return Mean(all.subspan(half)) - Mean(all.first(half));
}

// One problem of a row's "asked" list, as far as the teacher's views read it.
struct Asked {
  char sign = '+';
  int top = 0;
  int bottom = 0;
  int tries = 1;
  bool right = false;
  double seconds = 0;
};

// Reads the flat objects of "asked" as the hub itself writes them (compact JSON of numbers,
// one-character strings and booleans) without building a document: a term of a class's rows is
// read in milliseconds. False on anything else.
class AskedReader {
 public:
  // Holds only a view, so the text must outlive the reader. The position is never rewound, so one
  // reader serves one Read.
  explicit AskedReader(std::string_view text) : text_(text) {}

  // Hands each problem to `each` as it is read, so that a sum needs no list of them.
  template <typename Each>
  bool Read(Each each) {
    if (!Take('[')) return false;
    if (Take(']')) return AtEnd();
    do {
      Asked problem;
      if (!Object(problem)) return false;
      // Problems are handed over before the rest of the list is checked, so a caller may already
      // have received some when Read returns false.
      each(problem);
    } while (Take(','));
    return Take(']') && AtEnd();
  }

 private:
  // Moves on only when the character matches, so a failed Take can be used to test for an
  // alternative. No whitespace is skipped anywhere, so only compact JSON is accepted.
  bool Take(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool AtEnd() const { return at_ == text_.size(); }

  std::optional<std::string_view> String() {
    if (!Take('"')) return std::nullopt;
    const std::size_t end = text_.find('"', at_);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view value = text_.substr(at_, end - at_);
    at_ = end + 1;
    // Escapes are refused, not decoded. A string with an escaped quote is cut short at that quote
    // by the search above, but the backslash left in the value makes it fail here.
    if (value.find('\\') != std::string_view::npos) return std::nullopt;
    return value;
  }

  std::optional<double> Number() {
    double value = 0;
    const auto [end, error] =
        std::from_chars(text_.data() + at_, text_.data() + text_.size(), value);
    // At the end of the text the range is empty and from_chars reports an error, so a missing
    // number fails here.
    if (error != std::errc()) return std::nullopt;
    at_ = static_cast<std::size_t>(end - text_.data());
    return value;
  }

  // The type is chosen from the value's first characters, not from the key. Keys not named here
  // are read and dropped, and a key that is absent leaves the default in Asked; null, arrays and
  // nested objects fail as numbers.
  bool Value(std::string_view key, Asked& problem) {
    if (text_.substr(at_, 4) == "true" || text_.substr(at_, 5) == "false") {
      const bool value = text_[at_] == 't';
      at_ += value ? 4 : 5;
      if (key == "right") problem.right = value;
      return true;
    }
    if (at_ < text_.size() && text_[at_] == '"') {
      const std::optional<std::string_view> value = String();
      if (!value || value->size() != 1) return false;
      if (key == "sign") problem.sign = value->front();
      return true;
    }
    const std::optional<double> value = Number();
    if (!value) return false;
    if (key == "top") problem.top = static_cast<int>(*value);
    if (key == "bottom") problem.bottom = static_cast<int>(*value);
    if (key == "tries") problem.tries = static_cast<int>(*value);
    if (key == "seconds") problem.seconds = *value;
    return true;
  }

  bool Object(Asked& problem) {
    if (!Take('{')) return false;
    if (Take('}')) return true;
    do {
      const std::optional<std::string_view> key = String();
      if (!key || !Take(':') || !Value(*key, problem)) return false;
    } while (Take(','));
    return Take('}');
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// The problems of one row's "asked" list (none for a row without one, or one the hub did not
// write: the hub checked every list on the way in).
std::vector<Asked> AskedOf(const StoredRow& stored) {
  std::vector<Asked> problems;
  const auto keep = [&problems](const Asked& problem) { problems.push_back(problem); };
  // A list that fails halfway has already filled part of the vector, so it is cleared: a row
  // counts with all its problems or with none.
  if (stored.row.asked && !AskedReader(*stored.row.asked).Read(keep)) problems.clear();
  return problems;
}

// A problem with right true and tries 2 still counts as missed.
bool IsMissed(const Asked& problem) { return !problem.right || problem.tries > 1; }

// The sign's position in ProblemSigns comes first in the key, so facts group by sign in that order
// and not by character code.
auto SortKey(const FactCount& f) {
  return std::tuple(ProblemSigns().find(f.sign), f.top, f.bottom);
}

}  // namespace

void GlanceSums::Add(const StoredRow& stored) {
  Pupil& sums = pupils_[stored.pupil];
  const ResultRow& row = stored.row;
  // Dates and times compare as text, which matches time order for fixed-width forms such as
  // "2026-12-21". A new pupil starts with empty strings, so the first dated row replaces them.
  if (std::tie(row.date, row.time) > std::tie(sums.newest_date, sums.newest_time)) {
    sums.newest_date = row.date;
    sums.newest_time = row.time;
  }
  if (IsDrill(stored)) {
    ++sums.drills;
    // Kept in the order of the Add calls; Trend splits this list by position, so rows added out of
    // order would give a wrong trend.
    sums.drill_scores.push_back(row.score);
    // The first drill of an operation sets both last and best; later ones find the entry and leave
    // it for the two lines below. Scores 80, 90, 70 end as last 70, best 90.
    auto [it, first] =
        sums.scores.try_emplace(row.operation, OperationScores{row.score, row.score});
    it->second.last = row.score;
    it->second.best = std::max(it->second.best, row.score);
    // A total row stops here so that its problems, which its set rows already carry, do not enter
    // the time sums twice.
    return;
  }
  sums.seconds += row.asked_seconds;
  sums.problems += row.asked_problems;
}

std::vector<PupilGlance> GlanceSums::Lines(
    const std::vector<std::string>& pupils,
    const std::map<std::string, std::string>& last_seen) const {
  std::vector<PupilGlance> glance;
  for (const std::string& pupil : pupils) {
    PupilGlance line;
    line.pupil = pupil;
    if (const auto seen = last_seen.find(pupil); seen != last_seen.end()) {
      line.last_seen = seen->second;
    }
    // A pupil without rows keeps the defaults: no drills, no scores, and neither trend nor mean
    // time.
    if (const auto it = pupils_.find(pupil); it != pupils_.end()) {
      const Pupil& s = it->second;
      line.drills = s.drills;
      line.scores = s.scores;
      line.trend = Trend(s.drill_scores);
      // Divides the summed seconds by the summed problems, so long sets weigh more than short
      // ones: 10 s for 2 problems and 30 s for 10 give 40 / 12, about 3.3. With no problems the
      // value stays unset, avoiding a division by zero.
      if (s.problems > 0) line.seconds_per_problem = s.seconds / s.problems;
    }
    glance.push_back(std::move(line));
  }
  return glance;
}

std::map<std::string, std::string> GlanceSums::Newest() const {
  std::map<std::string, std::string> newest;
  for (const auto& [pupil, sums] : pupils_) {
    newest.emplace(pupil, sums.newest_date + " " + sums.newest_time);
  }
  return newest;
}

std::vector<PupilGlance> ClassGlance(const std::vector<std::string>& pupils,
                                     std::span<const StoredRow> rows,
                                     const std::map<std::string, std::string>& last_seen) {
  GlanceSums sums;
  for (const StoredRow& stored : rows) sums.Add(stored);
  return sums.Lines(pupils, last_seen);
}

std::vector<std::string> ClassPupils(const std::vector<std::string>& roster,
                                     const std::map<std::string, std::string>& last_seen) {
  // The set both drops pupils found in the roster and in last_seen and puts the names in order.
  std::set<std::string> pupils(roster.begin(), roster.end());
  for (const auto& [pupil, seen] : last_seen) pupils.insert(pupil);
  return {pupils.begin(), pupils.end()};
}

void FactCounts::Add(const StoredRow& stored) {
  if (IsDrill(stored)) return;
  for (const Asked& problem : AskedOf(stored)) {
    FactCount fact;
    fact.sign = problem.sign;
    fact.top = problem.top;
    fact.bottom = problem.bottom;
    // A fact seen before keeps its counts, since try_emplace inserts only for a new key; a new one
    // starts at zero asked and zero missed. A fact asked twice in one row counts twice.
    FactCount& counted = facts_.try_emplace(SortKey(fact), fact).first->second;
    ++counted.asked;
    if (IsMissed(problem)) ++counted.missed;
  }
}

std::vector<FactCount> FactCounts::Facts() const {
  std::vector<FactCount> counted;
  counted.reserve(facts_.size());
  // The map's key order is the promised order of the result, and MostMissed relies on it for ties.
  for (const auto& [key, fact] : facts_) counted.push_back(fact);
  return counted;
}

std::vector<FactCount> CountFacts(std::span<const StoredRow> rows) {
  FactCounts counts;
  for (const StoredRow& stored : rows) counts.Add(stored);
  return counts.Facts();
}

std::vector<FactCount> MostMissed(std::span<const FactCount> facts, std::size_t count) {
  std::vector<FactCount> missed;
  for (const FactCount& fact : facts) {
    if (fact.missed > 0) missed.push_back(fact);
  }
  // More misses first; then the larger share (a/b > c/d as a*d > c*b, exact in integers).
  std::stable_sort(missed.begin(), missed.end(), [](const FactCount& a, const FactCount& b) {
    if (a.missed != b.missed) return a.missed > b.missed;
    // With equal misses, 3 of 4 against 3 of 10 compares 3 * 10 = 30 with 3 * 4 = 12, so 3 of 4
    // comes first. The 64-bit products cannot overflow from int counts. Full ties return false
    // both ways, and the stable sort keeps their incoming order.
    return int64_t{a.missed} * b.asked > int64_t{b.missed} * a.asked;
  });
  if (missed.size() > count) missed.resize(count);
  return missed;
}

std::string FactInWords(const FactCount& fact) {
  std::string sign;
  switch (fact.sign) {
    case '-':
      sign = "\u2212";
      break;
    case 'x':
      sign = "\u00d7";
      break;
    case '/':
      sign = "\u00f7";
      break;
    // Any sign other than the three above is shown as a plus.
    default:
      sign = "+";
  }
  return std::to_string(fact.top) + " " + sign + " " + std::to_string(fact.bottom) + ": missed " +
         std::to_string(fact.missed) + " of " + std::to_string(fact.asked);
}

}  // namespace qd::hub
