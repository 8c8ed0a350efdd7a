// The drill's program-wide state: zero at start-up and before every drill.
#pragma once

#include <cstdint>

#include "model/setup_record.h"

namespace qd {

struct DrillState {
  QuizMode quiz_mode{};   // of the drill's setup line
  int16_t sond = 0;       // sound setting of the drill's setup line
  QuizMode timer_mode{};  // what the one-second event does: count down or up
  int16_t seconds_count = 0;
  int16_t time_up = 0;
  int16_t correct_answer = 0;
  int16_t typed_answer = 0;
  int16_t wrong_tries = 0;  // more than 0 makes the problem missed
  int16_t pause_count = 0;
};

}  // namespace qd
