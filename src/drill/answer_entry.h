// Answering one problem: the pupil's tries, each typed digit by digit under a moving cursor,
// with the count-down or speed clock running and the right/wrong feedback.
#pragma once

#include <cstdint>
#include <string>

#include "model/operation.h"
#include "model/setup_record.h"

namespace qd {

struct Context;

// The tries line of quiz modes 1 and 2 on row 5: printed from column 58 with `tries_left`
// printed as a number, or "No more trys " from column 59 when none is left.
inline constexpr int kTriesRow = 5;
std::string TriesLine(int tries_left);

// All tries at the problem on screen, a problem of `operation`, whose answer is the drill's
// CorrectAnswer. False when the pupil quit; otherwise the drill's WrongTries holds the wrong
// tries (1 when the count-down ran out) and TypedAnswer the last typed answer, and the drill
// screen's `last_answer` how the problem went for the record of results.
[[nodiscard]] bool AnswerProblem(Context& ctx, Operation operation, int trys, QuizMode quiz_mode,
                                 bool retest);

// One try: sets TypedAnswer to an answer of exactly as many digits as the correct one (never
// with a leading zero). False when the pupil quit; nothing is typed when the count-down ran out
// (TimeUp).
[[nodiscard]] bool EnterAnswer(Context& ctx, Operation operation, bool retest);

// "<Spacebar>-continue" until Spacebar; Esc asks to quit. False when the pupil quit.
[[nodiscard]] bool WaitForSpacebar(Context& ctx);

}  // namespace qd
