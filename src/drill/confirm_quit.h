// The Y/N quit prompt of every graphic screen, and the key lines it puts back.
#pragma once

#include <cstdint>

namespace qd {

struct Context;

// Which screen asked, so that its key line can be put back on "go on".
enum class KeyLineContext : int {
  AnswerEntry = 0,
  AfterCorrectAnswer = 1,  // also the results of a set before the last
  BeforeTotals = 2,
  Pause = 3,
  DrillSummary = 4,
  EndWithMissed = 5,
  RetestOffer = 6,
  LastResultsMissed = 7,
  MainScreen = 9,
};

// The pupil's answer to the quit prompt, by the prompt's own numbers.
enum class QuitAnswer : int16_t {
  kGoOn = 1,  // N or Esc: the caller's key line is put back
  kQuit = 2,  // Y
};

// Asks "QUIT - Y/N ?" (or "EXIT PROGRAM - Y/N ?" on the main screen).
[[nodiscard]] QuitAnswer ConfirmQuit(Context& ctx, KeyLineContext context);

}  // namespace qd
