// Helpers of the drill's screen tests: a setup file with one chosen line, a drill screen ready
// for a problem, and the text dumps a key script writes while the drill waits.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "model/operation.h"
#include "program/context.h"
#include "support/headless_session.h"

namespace qd::test {

// One operation line of the setup file. The default asks for 7 + 5 and nothing else, so that
// a test knows every answer.
struct DrillSetup {
  std::string type = "Add";
  int sets = 1, prbs = 1, trys = 3, time = 5, key1 = 1, key2 = 0, sond = 1234;
  int min_l = 5, max_l = 5, min_u = 7, max_u = 7, unique = 1;
};

// A whole setup file: the default lines, with line `line` replaced by `setup`, and `colour`.
std::string SetupFileWith(int line, const DrillSetup& setup, int colour = 5);

// One problem on the drill screen, as the driver shows it.
struct ProblemOnScreen {
  int first = 7, second = 5;
  Operation operation = Operation::kAdd;
  int trys = 3;
  QuizMode quiz_mode = QuizMode::kUntimed;
  int16_t sond = 1234;
  int time = 5;  // the count-down's start; the speed clock's start in quiz mode 3
  bool retest = false;
};

// Draws the drill frame (timer panel and face as the mode and Sond ask) and the problem, as the
// driver does before it asks for the answer. Digits are painted white.
void ShowProblemScreen(Context& ctx, const ProblemOnScreen& p);

// Shows the problem and runs AnswerProblem; returns what it gave back (false when the pupil quit).
bool AnswerOnScreen(Context& ctx, const ProblemOnScreen& p);

// The keys that type `answers` one after another, digit by digit: {12, 7} gives "1 2 7".
std::string AnswerKeys(std::initializer_list<int> answers);

// Row `row` (1-25) of a text dump the script wrote with <text name>; "" when it is missing.
std::string DumpRow(const HeadlessSession& s, const std::string& name, int row);
// `length` characters from (row, column) of that dump.
std::string DumpText(const HeadlessSession& s, const std::string& name, int row, int column,
                     int length);

// Pixels of colour `colour` within the rectangle (x1, y1)-(x2, y2) of the screen as it is now.
int CountPixels(const HeadlessSession& s, int x1, int y1, int x2, int y2, int colour);

// The frequencies of the notes sounded, rests left out.
std::string Tones(const HeadlessSession& s);

// The result report of a speed test of three sets of four (Multiply, numbers 2-12 and 0-9, 110
// unique; 1, 0 and 2 missed; the clock at 20, 35 and 61 seconds; 2 pauses), sheet 345, printed on
// 01-02-2026, worked out by hand column by column.
extern const char* const kSpeedTestReport;

}  // namespace qd::test
