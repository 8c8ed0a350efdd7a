// What the drill screens keep between their calls within one drill run: the paint of the problem
// digits, the results of the sets and the timer panel's count column. Zero or empty before every
// drill, as the drill's shared state.
#pragma once

#include <cstdint>
#include <string>

#include "model/set_tally.h"

namespace qd {

// How the pupil met the last problem answered: what the record of results keeps of it.
struct AnswerOutcome {
  int tries = 0;       // answers typed, the right one included
  bool right = false;  // the last one typed was right
  double seconds = 0;  // from the problem on screen to that answer (or the count-down's end)
};

struct DrillScreenState {
  std::string glyph_paint;  // "P" + colour + ",1": fills the problem digits
  SetTally tally;
  int count_column = 68;  // where the timer panel's count starts on row 10
  AnswerOutcome last_answer;
};

}  // namespace qd
