/*
 * Builds the input for drill tests and reads back what the drill left behind. A test turns a
 * DrillSetup into setup file text, or puts one problem straight on the screen and lets
 * AnswerProblem run on it. Afterwards it looks at text dumps, pixels or sounded notes through the
 * HeadlessSession. The screen helpers share the drill state inside Context, which has to be filled
 * before the answer is asked for. The dump readers build on one another: lines, then a row, then a
 * stretch of columns.
 */
#include "support/drill_fixture.h"

#include <sstream>
#include <vector>

#include "drill/answer_entry.h"
#include "drill/answer_places.h"
#include "drill/drill_panels.h"
#include "drill/effects.h"
#include "drill/face.h"
#include "drill/problem_display.h"
#include "drill/timer_panel.h"
#include "generator/problem.h"

namespace qd::test {

namespace {

// The type goes in quotes and the numbers follow bare: "Color" with {5} gives "Color",5 and a CR
// LF.
std::string Line(const std::string& type, const std::vector<int>& values) {
  std::string line = "\"" + type + "\"";
  for (int v : values) line += "," + std::to_string(v);
  return line + "\r\n";
}

const char* kDefaultLines[] = {
    "\"Add\",10,10,3,5,1,0,1234,0,9,0,9,100\r\n",
    "\"Subtract\",10,10,3,5,1,0,1234,0,9,0,9,55\r\n",
    "\"Multiply\",10,10,3,5,1,0,1234,0,9,0,9,100\r\n",
    "\"Divide\",10,10,3,5,1,0,1234,1,9,1,99,277\r\n",
    "\"Variety\",10,10,3,5,1,4,1234,0,9,0,9,100\r\n",
};

// A missing dump gives no lines, which the row and column helpers turn into "". Only the line feed
// is taken off; a carriage return before it would stay at the end of the line.
std::vector<std::string> DumpLines(const HeadlessSession& s, const std::string& name) {
  if (!s.FileExists(name)) return {};
  std::istringstream in(s.ReadFile(name));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::string SetupFileWith(int line, const DrillSetup& d, int colour) {
  std::string file;
  for (int i = 1; i <= 5; ++i) {
    // The numbers must keep the column order of kDefaultLines. The type comes from `d`, not from
    // the line's place, and a `line` outside 1-5 leaves all five defaults standing.
    file += i == line ? Line(d.type, {d.sets, d.prbs, d.trys, d.time, d.key1, d.key2, d.sond,
                                      d.min_l, d.max_l, d.min_u, d.max_u, d.unique})
                      : kDefaultLines[i - 1];
  }
  return file + Line("Color", {colour});
}

void ShowProblemScreen(Context& ctx, const ProblemOnScreen& p) {
  Screen& screen = ctx.screen();
  screen.SetMode(ScreenMode::Graphics);
  ctx.glyphs.Load();
  ctx.drill_screen.glyph_paint = GlyphPaintFor(5);
  DrillState& drill = ctx.drill;
  drill.quiz_mode = p.quiz_mode;
  drill.sond = p.sond;
  drill.timer_mode = p.quiz_mode;
  drill.seconds_count = static_cast<int16_t>(p.time);
  DrawDrillFrame(ctx, p.quiz_mode);
  const bool timed = p.quiz_mode == QuizMode::kCountDown || p.quiz_mode == QuizMode::kSpeedTest;
  if (timed) ShowTimerPanel(ctx, p.time);
  // A speed test gets no face, even when Sond asks for one.
  if (p.quiz_mode != QuizMode::kSpeedTest && SondHas(p.sond, sond::kFace)) {
    ShowFace(ctx, FaceKind::Draw);
  }
  screen.SetColor(1, 11);
  // The operation's number indexes the sign string: 1 picks '+', 4 picks '/', and 0 would pick
  // '?'.
  Problem problem{static_cast<int16_t>(p.first), static_cast<int16_t>(p.second),
                  std::string(1, "?+-x/"[NumberOf(p.operation)]), 0};
  // AnswerProblem is not handed the two numbers, so the expected answer is left in the drill state
  // beforehand.
  drill.correct_answer = ProblemAnswer(problem);
  DrawProblem(ctx, p.first, p.second, p.operation);
}

bool AnswerOnScreen(Context& ctx, const ProblemOnScreen& p) {
  ShowProblemScreen(ctx, p);
  return AnswerProblem(ctx, p.operation, p.trys, p.quiz_mode, p.retest);
}

std::string AnswerKeys(std::initializer_list<int> answers) {
  std::string keys;
  for (const int answer : answers) {
    for (const char digit : std::to_string(answer)) {
      // The space goes before each key but the first, so none trails. No Enter is added.
      if (!keys.empty()) keys += ' ';
      keys += digit;
    }
  }
  return keys;
}

std::string DumpRow(const HeadlessSession& s, const std::string& name, int row) {
  const std::vector<std::string> lines = DumpLines(s, name);
  if (row < 1 || row > static_cast<int>(lines.size())) return {};
  return lines[row - 1];
}

std::string DumpText(const HeadlessSession& s, const std::string& name, int row, int column,
                     int length) {
  const std::string line = DumpRow(s, name, row);
  // Without this test substr would throw for a column beyond the end of a short row. A row of 10
  // characters asked for column 11 gives "".
  if (column - 1 >= static_cast<int>(line.size())) return {};
  return line.substr(column - 1, length);
}

// Both corners are included, so (0, 0)-(9, 9) looks at 100 pixels.
int CountPixels(const HeadlessSession& s, int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += s.Pixel(x, y) == colour;
  }
  return count;
}

std::string Tones(const HeadlessSession& s) {
  std::string out;
  for (const Note& note : s.Notes()) {
    if (note.frequency_hz == 0) continue;
    if (!out.empty()) out += " ";
    // The fraction of a frequency is cut off, not rounded: 523.9 is listed as 523.
    out += std::to_string(static_cast<int>(note.frequency_hz));
  }
  return out;
}

// A speed test of three sets of four, worked out by hand column by column.
const char* const kSpeedTestReport =
    "\r\n"
    "\r\n"
    "         NAME ________________________________________   01-02-2026\r\n"
    "         #345\r\n"
    "\r\n"
    "\r\n"
    "         SETUP\r\n"
    "\r\n"
    "         Selection        =  Multiply\r\n"
    "         Number of Sets   =  3 \r\n"
    "         Problems per Set =  4 \r\n"
    "         Total problems   =  12 \r\n"
    "         Test mode        =  Speed test - timed\r\n"
    "         Upper range      =  2 - 12 \r\n"
    "         Lower range      =  0 - 9 \r\n"
    "         Number of unique =  110 \r\n"
    "\r\n"
    "\r\n"
    "         RESULTS\r\n"
    "\r\n"
    "         SET 1                              SET 2\r\n"
    "         Problems  =  4                     Problems  =  4 \r\n"
    "         Correct   =  3                     Correct   =  4 \r\n"
    "         Score     =  75.0 %                Score     = 100.0 %\r\n"
    "         Time      =  20 secs               Time      =  15 secs\r\n"
    "\r\n"
    "         SET 3\r\n"
    "         Problems  =  4 \r\n"
    "         Correct   =  2 \r\n"
    "         Score     =  50.0 %\r\n"
    "         Time      =  26 secs\r\n"
    "\r\n"
    "         TOTALS\r\n"
    "         Problems  =  12 \r\n"
    "         Correct   =  9 \r\n"
    "         Score     =  75.0 %\r\n"
    "         Time      =  61 secs\r\n"
    "         Pauses    =  2 \f";

}  // namespace qd::test
