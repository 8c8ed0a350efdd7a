// The result of one finished set, or the totals of a finished drill, as the drill hands it to the
// record of results (program/results_record.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/operation.h"

namespace qd {

// One problem as the pupil met it in a set's first pass (retests are not counted).
struct AskedProblem {
  int top = 0;      // the upper number, the dividend in division
  char sign = '+';  // + - x /
  int bottom = 0;   // the lower number, the divisor in division
  int answer = 0;   // the answer the drill took as right
  int tries = 0;    // the answers typed, the right one included (0: the count-down ran out first)
  bool right = false;  // the last answer typed was right
  double seconds = 0;  // from the problem on screen to its last answer, or to the count-down's end
  friend bool operator==(const AskedProblem&, const AskedProblem&) = default;
};

struct DrillResult {
  Operation operation = Operation::kAdd;
  QuizMode quiz_mode = QuizMode::kUntimed;  // the drill's Key1, as its setup line holds it
  int set = 0;                              // 1..10, or 0 for the totals of the drill
  int problems = 0;
  int right = 0;
  float score = 0;                       // 100 x right / problems, as shown
  std::optional<int> seconds;            // the speed test's seconds; none in the other modes
  std::string missed;                    // the missed problems, "7+5=12 9-3=6"
  std::vector<AskedProblem> asked = {};  // every problem of the set (of the drill for the totals)
  std::string ranges = {};               // "Upper 1-9 Lower 1-9", as the result report has them
  friend bool operator==(const DrillResult&, const DrillResult&) = default;
};

}  // namespace qd
