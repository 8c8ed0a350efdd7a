// The result of one finished set, or the totals of a finished drill, as the drill hands it to the
// record of results (program/results_record.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/operation.h"

namespace qd {

struct DrillResult {
  Operation operation = Operation::kAdd;
  QuizMode quiz_mode = QuizMode::kUntimed;  // the drill's Key1, as its setup line holds it
  int set = 0;                              // 1..10, or 0 for the totals of the drill
  int problems = 0;
  int right = 0;
  float score = 0;             // 100 x right / problems, as shown
  std::optional<int> seconds;  // the speed test's seconds; none in the other modes
  std::string missed;          // the missed problems, "7+5=12 9-3=6"
  friend bool operator==(const DrillResult&, const DrillResult&) = default;
};

}  // namespace qd
