/*
 * Keeps running counts per set, so that a set's own figures are differences of neighbours: 2
 * missed after set 1 and 5 after set 2 means set 2 had 3.
 */
#include "model/set_tally.h"

#include <cstddef>

namespace qd {

void SetTally::Record(int set, int16_t problems, int16_t missed_so_far, int16_t seconds_so_far) {
  if (set < 1) return;
  // Sets skipped on the way become zero entries; recording a set again overwrites it.
  if (entries_.size() <= static_cast<std::size_t>(set)) entries_.resize(set + 1);
  entries_[set] = {problems, missed_so_far, seconds_so_far};
}

// Null for sets below 1 or past the last entry, which the getters turn into 0.
const SetTally::Entry* SetTally::At(int set) const {
  if (set < 1 || static_cast<std::size_t>(set) >= entries_.size()) return nullptr;
  return &entries_[set];
}

int16_t SetTally::Problems(int set) const {
  const Entry* e = At(set);
  return e ? e->problems : int16_t{0};
}

int16_t SetTally::MissedSoFar(int set) const {
  const Entry* e = At(set);
  return e ? e->missed_so_far : int16_t{0};
}

int16_t SetTally::SecondsSoFar(int set) const {
  const Entry* e = At(set);
  return e ? e->seconds_so_far : int16_t{0};
}

int SetTally::TotalProblems(int sets) const {
  int total = 0;
  for (int set = 1; set <= sets; ++set) total += Problems(set);
  return total;
}

float ScorePercent(int correct, int problems) {
  // Keeps the division below defined; 7 right of 8 gives 87.5.
  if (problems == 0) return 0.0f;
  return 100.0f * static_cast<float>(correct) / static_cast<float>(problems);
}

}  // namespace qd
