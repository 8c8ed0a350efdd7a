#include "hub/teacher_stats.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

namespace qd::hub {
namespace {

constexpr int kTotalSet = 0;  // the set number of a drill's total row
constexpr std::string_view kSignOrder = "+-x/";

bool IsDrill(const StoredRow& stored) { return stored.row.set == kTotalSet; }

double Mean(std::span<const double> values) {
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

// The later half's mean score less the earlier half's; the middle drill of an odd count is
// counted with the later half.
std::optional<double> Trend(const std::vector<double>& scores) {
  if (scores.size() < 2) return std::nullopt;
  const std::size_t half = scores.size() / 2;
  const std::span<const double> all(scores);
  return Mean(all.subspan(half)) - Mean(all.first(half));
}

// The problems of one row's "asked" list (compact JSON the hub checked and wrote itself).
nlohmann::json AskedOf(const StoredRow& stored) {
  if (!stored.row.asked) return nlohmann::json::array();
  nlohmann::json asked = nlohmann::json::parse(*stored.row.asked, nullptr, false);
  return asked.is_array() ? asked : nlohmann::json::array();
}

struct PupilSums {
  int drills = 0;
  std::map<std::string, OperationScores> scores;
  std::vector<double> drill_scores;
  double seconds = 0;
  int problems = 0;
};

void AddRow(PupilSums& sums, const StoredRow& stored) {
  const ResultRow& row = stored.row;
  if (IsDrill(stored)) {
    ++sums.drills;
    sums.drill_scores.push_back(row.score);
    auto [it, first] =
        sums.scores.try_emplace(row.operation, OperationScores{row.score, row.score});
    it->second.last = row.score;
    it->second.best = std::max(it->second.best, row.score);
    return;
  }
  for (const nlohmann::json& problem : AskedOf(stored)) {
    sums.seconds += problem.value("seconds", 0.0);
    ++sums.problems;
  }
}

bool IsMissed(const nlohmann::json& problem) {
  return !problem.value("right", false) || problem.value("tries", 1) > 1;
}

auto SortKey(const FactCount& f) { return std::tuple(kSignOrder.find(f.sign), f.top, f.bottom); }

}  // namespace

std::vector<PupilGlance> ClassGlance(const std::vector<std::string>& pupils,
                                     std::span<const StoredRow> rows,
                                     const std::map<std::string, std::string>& last_seen) {
  std::map<std::string, PupilSums> sums;
  for (const StoredRow& stored : rows) AddRow(sums[stored.pupil], stored);
  std::vector<PupilGlance> glance;
  for (const std::string& pupil : pupils) {
    PupilGlance line;
    line.pupil = pupil;
    if (const auto seen = last_seen.find(pupil); seen != last_seen.end()) {
      line.last_seen = seen->second;
    }
    if (const auto it = sums.find(pupil); it != sums.end()) {
      const PupilSums& s = it->second;
      line.drills = s.drills;
      line.scores = s.scores;
      line.trend = Trend(s.drill_scores);
      if (s.problems > 0) line.seconds_per_problem = s.seconds / s.problems;
    }
    glance.push_back(std::move(line));
  }
  return glance;
}

std::vector<std::string> ClassPupils(const std::vector<std::string>& roster,
                                     const std::map<std::string, std::string>& last_seen) {
  std::set<std::string> pupils(roster.begin(), roster.end());
  for (const auto& [pupil, seen] : last_seen) pupils.insert(pupil);
  return {pupils.begin(), pupils.end()};
}

std::vector<FactCount> CountFacts(std::span<const StoredRow> rows) {
  std::map<std::tuple<std::size_t, int, int>, FactCount> facts;
  for (const StoredRow& stored : rows) {
    if (IsDrill(stored)) continue;
    for (const nlohmann::json& problem : AskedOf(stored)) {
      FactCount fact;
      fact.sign = problem.value("sign", std::string("+")).front();
      fact.top = problem.value("top", 0);
      fact.bottom = problem.value("bottom", 0);
      FactCount& counted = facts.try_emplace(SortKey(fact), fact).first->second;
      ++counted.asked;
      if (IsMissed(problem)) ++counted.missed;
    }
  }
  std::vector<FactCount> counted;
  counted.reserve(facts.size());
  for (const auto& [key, fact] : facts) counted.push_back(fact);
  return counted;
}

std::vector<FactCount> MostMissed(std::span<const FactCount> facts, std::size_t count) {
  std::vector<FactCount> missed;
  for (const FactCount& fact : facts) {
    if (fact.missed > 0) missed.push_back(fact);
  }
  // More misses first; then the larger share (a/b > c/d as a*d > c*b, exact in integers).
  std::stable_sort(missed.begin(), missed.end(), [](const FactCount& a, const FactCount& b) {
    if (a.missed != b.missed) return a.missed > b.missed;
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
    default:
      sign = "+";
  }
  return std::to_string(fact.top) + " " + sign + " " + std::to_string(fact.bottom) + ": missed " +
         std::to_string(fact.missed) + " of " + std::to_string(fact.asked);
}

}  // namespace qd::hub
