// The result of one finished set, or the totals of a finished drill, as the drill hands it to the
// front end for the record of results.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qd {

struct DrillResult {
  int16_t operation = 0;  // 1 Add .. 5 Variety
  int16_t quiz_mode = 1;  // the drill's Key1: 1 tries, 2 tries and time, 3 speed test
  int set = 0;            // 1..10, or 0 for the totals of the drill
  int problems = 0;
  int right = 0;
  float score = 0;             // 100 x right / problems, as shown
  std::optional<int> seconds;  // the speed test's seconds; none in the other modes
  std::string missed;          // the missed problems, "7+5=12 9-3=6"
  friend bool operator==(const DrillResult&, const DrillResult&) = default;
};

}  // namespace qd
