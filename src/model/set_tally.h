// The results of every set of one drill run, kept for the results screen and the result report.
#pragma once

#include <cstdint>
#include <vector>

namespace qd {

// Set n (1-based) records the problems it had, the drill's missed count at its end and the
// speed-test clock at its end; entry 0 is the zero the first set is measured from.
class SetTally {
 public:
  void Record(int set, int16_t problems, int16_t missed_so_far, int16_t seconds_so_far);
  int16_t Problems(int set) const;
  int16_t MissedSoFar(int set) const;
  int16_t SecondsSoFar(int set) const;

  // What set n itself had: its own misses, correct answers and seconds.
  int MissedIn(int set) const { return MissedSoFar(set) - MissedSoFar(set - 1); }
  int CorrectIn(int set) const { return Problems(set) - MissedIn(set); }
  int SecondsIn(int set) const { return SecondsSoFar(set) - SecondsSoFar(set - 1); }

  // Sums over sets 1..sets.
  int TotalProblems(int sets) const;
  int TotalCorrect(int sets) const { return TotalProblems(sets) - MissedSoFar(sets); }

 private:
  struct Entry {
    int16_t problems = 0;
    int16_t missed_so_far = 0;
    int16_t seconds_so_far = 0;
  };
  const Entry* At(int set) const;
  std::vector<Entry> entries_;  // index = set number; entry 0 is always zero
};

// 100 x correct / problems in single precision, as the score is shown and printed; a set without
// problems scores 0.
float ScorePercent(int correct, int problems);

}  // namespace qd
