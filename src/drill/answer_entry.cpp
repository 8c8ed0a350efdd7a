#include "drill/answer_entry.h"

#include <algorithm>
#include <limits>
#include <string>

#include "console/key_buffer.h"
#include "console/number_format.h"
#include "console/palette.h"
#include "drill/answer_places.h"
#include "drill/confirm_quit.h"
#include "drill/effects.h"
#include "drill/face.h"
#include "drill/key_wait.h"
#include "drill/message_line.h"
#include "drill/problem_display.h"
#include "errors/error_handling.h"
#include "model/digit_count.h"
#include "program/context.h"

namespace qd {

namespace {

constexpr int kTriesNumberColumn = 58;
constexpr int kTriesTextColumn = 59;
constexpr int kPromptColumn = 15;
constexpr int kCursorColour = kBlue;
constexpr int kEraseColour = kCyan;

bool IsDigit(const std::string& key) { return key.size() == 1 && key[0] >= '0' && key[0] <= '9'; }

int16_t ValueOf(const std::string& digits) {
  const long value = std::stol(digits);
  return static_cast<int16_t>(std::min<long>(value, std::numeric_limits<int16_t>::max()));
}

// One try's typing state and the cursor under the place of the next digit.
class AnswerTry {
 public:
  AnswerTry(Context& ctx, Operation operation, bool retest)
      : ctx_(ctx),
        screen_(ctx.screen()),
        timer_(ctx.console.timer_event()),
        length_(DigitCount(ctx.drill.correct_answer)),
        first_x_(CursorFirstPlace(operation, length_)),
        last_x_(CursorLastPlace(operation)),
        row_(CursorRow(operation)),
        operation_(operation),
        retest_(retest) {}

  // Starts the answer afresh with the cursor under its first place.
  void Start() {
    typed_.clear();
    offset_ = 0;
    timer_.Stop();
    DrawCursorAt(offset_, kCursorColour);
    ResumeClock();
  }

  // Backspace or Left: every cursor place used so far goes; the digits stay until the next first
  // digit clears the answer area.
  void Restart() {
    screen_.Line(first_x_, row_, first_x_ + offset_ + kCursorWidth, row_, kEraseColour);
    Start();
  }

  // A leading zero is never part of an answer of two or more digits.
  bool Refuses(const std::string& key) const {
    return key == "0" && typed_.empty() && length_ >= 2;
  }

  void Type(char digit) {
    typed_ += digit;
    const int shown = static_cast<int>(typed_.size());
    DrawAnswerNumber(ctx_, std::stoi(typed_), shown, operation_, PaintMode::Typing);
    if (!(ctx_.drill.timer_mode == QuizMode::kSpeedTest && retest_)) ctx_.console.TimerOn();
    timer_.Stop();
    ResumeClock();
    if (first_x_ + shown * kCursorStep <= last_x_) {
      timer_.Stop();
      DrawCursorAt(offset_, kEraseColour);
      offset_ = shown * kCursorStep;
      DrawCursorAt(offset_, kCursorColour);
      ResumeClock();
    }
  }

  bool Complete() const { return static_cast<int>(typed_.size()) >= length_; }
  int16_t Value() const { return ValueOf(typed_); }
  void EraseCursor() { DrawCursorAt(offset_, kEraseColour); }

  // The clock runs while the pupil types in a count-down, and in a speed test but for its
  // retest passes.
  void ResumeClock() {
    const QuizMode mode = ctx_.drill.timer_mode;
    if (mode == QuizMode::kCountDown || (mode == QuizMode::kSpeedTest && !retest_)) {
      ctx_.console.TimerOn();
    }
  }

 private:
  void DrawCursorAt(int offset, int colour) {
    screen_.Line(first_x_ + offset, row_, first_x_ + offset + kCursorWidth, row_, colour);
  }

  Context& ctx_;
  Screen& screen_;
  TimerEvent& timer_;
  const int length_;
  const int first_x_, last_x_, row_;
  const Operation operation_;
  const bool retest_;
  std::string typed_;
  int offset_ = 0;
};

// P in a timed mode: the clock stops until any key but Esc. False when the pupil quit.
bool Pause(Context& ctx) {
  Screen& screen = ctx.screen();
  ctx.console.timer_event().Off();
  ClearMessageLine(screen);
  ShowAt(screen, kMessageRow, kPromptColumn, "PAUSED - Any key to continue");
  ++ctx.drill.pause_count;
  const auto any_key = [](const std::string&) { return true; };
  if (WaitForKey(ctx, KeyLineContext::Pause, any_key).empty()) return false;
  ClearMessageLine(screen);
  ctx.console.TimerOn();
  return true;
}

bool CanPause(const Context& ctx, bool retest) {
  return (ctx.drill.quiz_mode == QuizMode::kCountDown ||
          ctx.drill.quiz_mode == QuizMode::kSpeedTest) &&
         !retest;
}

void PrintTriesLine(Screen& screen, int tries_left) {
  const int column = tries_left > 0 ? kTriesNumberColumn : kTriesTextColumn;
  ShowAt(screen, kTriesRow, column, TriesLine(tries_left));
}

// The correct answer in green, shown by the program.
void ShowCorrectAnswer(Context& ctx, Operation operation) {
  const int16_t answer = ctx.drill.correct_answer;
  DrawAnswerNumber(ctx, answer, DigitCount(answer), operation, PaintMode::Correct);
}

// How the tries at one problem go: the same for all of them.
struct Answering {
  Operation operation;
  QuizMode quiz_mode;
  bool retest;
  bool face;   // the smiling and frowning face
  bool tones;  // the right and wrong tones
  // The speed test's clock runs through its first pass, not through its retests.
  bool SpeedClock() const { return quiz_mode == QuizMode::kSpeedTest && !retest; }
  // A clock runs while the pupil types: the count-down, or the speed clock.
  bool Timed() const { return quiz_mode == QuizMode::kCountDown || SpeedClock(); }
};

void RightAnswer(Context& ctx, const Answering& a) {
  if (a.quiz_mode != QuizMode::kSpeedTest) {
    ctx.console.timer_event().Off();
    if (a.face) ShowFace(ctx, FaceKind::Smile);
  }
  if (a.tones) PlayEffect(ctx, Effect::Right);
  if (a.SpeedClock()) ctx.console.TimerOn();
}

// A speed test lets a wrong answer go by with only its tone; the other modes also paint it as
// wrong, frown and print the tries left.
void WrongAnswer(Context& ctx, const Answering& a, int tries_left) {
  const DrillState& drill = ctx.drill;
  if (a.quiz_mode != QuizMode::kSpeedTest) {
    DrawAnswerNumber(ctx, drill.typed_answer, DigitCount(drill.correct_answer), a.operation,
                     PaintMode::Wrong);
    if (a.face) ShowFace(ctx, FaceKind::Frown);
  }
  if (a.tones) PlayEffect(ctx, Effect::Wrong);
  if (a.Timed()) ctx.console.TimerOn();
  if (a.quiz_mode != QuizMode::kSpeedTest) PrintTriesLine(ctx.screen(), tries_left);
}

// No try left: the correct answer is shown, in a speed test only in its retest passes. False
// when the pupil quit.
bool NoTryLeft(Context& ctx, const Answering& a) {
  if (a.quiz_mode == QuizMode::kSpeedTest) {
    if (!a.retest) return true;
    ShowCorrectAnswer(ctx, a.operation);
    return WaitForSpacebar(ctx);
  }
  ctx.console.timer_event().Off();
  ShowCorrectAnswer(ctx, a.operation);
  if (a.tones) PlayEffect(ctx, Effect::Right);
  if (a.face) ShowFace(ctx, FaceKind::Smile);
  return WaitForSpacebar(ctx);
}

// The count-down ran out: the correct answer is shown and the problem counts as one wrong try.
// A quit the pupil confirmed as it ran out still shows the answer, then ends the drill. False
// when the pupil quit.
bool CountDownRanOut(Context& ctx, const Answering& a, bool quit_confirmed) {
  ctx.console.timer_event().Off();
  ClearMessageLine(ctx.screen());
  ShowCorrectAnswer(ctx, a.operation);
  if (a.face) ShowFace(ctx, FaceKind::Smile);
  if (!WaitForSpacebar(ctx)) return false;
  ctx.drill.wrong_tries = 1;
  return !quit_confirmed;
}

// Seconds on the console's clock since `since_s`, over midnight too.
double SecondsSince(Context& ctx, float since_s) {
  constexpr double kDaySeconds = 86400;
  const double seconds = ctx.console.Timer() - since_s;
  return seconds < 0 ? seconds + kDaySeconds : seconds;
}

// What the record of results keeps of the problem: the answers typed, whether the last was
// right, and the time it took.
void NoteOutcome(Context& ctx, float started_s, int tries, bool right) {
  ctx.drill_screen.last_answer = {tries, right, SecondsSince(ctx, started_s)};
}

}  // namespace

std::string TriesLine(int tries_left) {
  if (tries_left <= 0) return "No more trys ";
  return PrintedNumber(tries_left) + (tries_left == 1 ? "more try  " : "more trys ");
}

bool WaitForSpacebar(Context& ctx) {
  Screen& screen = ctx.screen();
  ShowAt(screen, kMessageRow, kPromptColumn, "<Spacebar>-continue");
  if (WaitForKey(ctx, KeyLineContext::AfterCorrectAnswer, IsSpacebar).empty()) {
    ctx.console.timer_event().Off();
    return false;
  }
  ClearMessageLine(screen);
  return true;
}

bool EnterAnswer(Context& ctx, Operation operation, bool retest) {
  PutInForce(ctx, ErrorProfile::Drill);
  ctx.screen().ResetViewport();
  AnswerTry answer(ctx, operation, retest);
  answer.Start();
  while (!answer.Complete()) {
    ctx.console.FlushKeys();
    bool restart = false;
    while (!restart) {
      const std::string key = UpperCaseKey(ctx.console.PollKey());
      if (IsEscKey(key)) {
        if (ConfirmQuit(ctx, KeyLineContext::AnswerEntry) == QuitAnswer::kQuit) {
          ctx.console.timer_event().Off();
          answer.EraseCursor();
          return false;
        }
      } else if (answer.Refuses(key)) {
        answer.Start();
        restart = true;
        continue;
      } else if (key == std::string(1, keys::kBackspace) || key == keys::kLeft) {
        answer.Restart();
        restart = true;
        continue;
      } else if (key == "P" && CanPause(ctx, retest)) {
        if (!Pause(ctx)) {
          ctx.console.timer_event().Off();
          answer.EraseCursor();
          return false;
        }
      }
      if (ctx.drill.timer_mode != QuizMode::kSpeedTest && ctx.drill.time_up) {
        ctx.console.timer_event().Off();
        return true;
      }
      if (IsDigit(key)) {
        answer.Type(key[0]);
        break;
      }
    }
  }
  ctx.drill.typed_answer = answer.Value();
  answer.EraseCursor();
  return true;
}

bool AnswerProblem(Context& ctx, Operation operation, int trys, QuizMode quiz_mode, bool retest) {
  PutInForce(ctx, ErrorProfile::Drill);
  DrillState& drill = ctx.drill;
  const Answering a{operation, quiz_mode, retest, SondHas(drill.sond, sond::kFace),
                    SondHas(drill.sond, sond::kRightWrongTone)};
  drill.typed_answer = 0;
  drill.wrong_tries = 0;
  const float started_s = ctx.console.Timer();
  ctx.drill_screen.last_answer = {};
  if (a.Timed()) ctx.console.TimerOn();

  int wrong = 0;
  while (wrong < trys && !drill.time_up) {
    const bool quit = !EnterAnswer(ctx, operation, retest);
    if (drill.time_up) {
      NoteOutcome(ctx, started_s, wrong, false);
      return CountDownRanOut(ctx, a, quit);
    }
    if (quit) return false;
    if (drill.typed_answer == drill.correct_answer) {
      NoteOutcome(ctx, started_s, wrong + 1, true);
      RightAnswer(ctx, a);
      drill.wrong_tries = static_cast<int16_t>(wrong);
      return true;
    }
    ++wrong;
    NoteOutcome(ctx, started_s, wrong, false);
    WrongAnswer(ctx, a, trys - wrong);
  }
  if (wrong < trys) {  // it ran out between two tries
    NoteOutcome(ctx, started_s, wrong, false);
    return CountDownRanOut(ctx, a, false);
  }
  if (!NoTryLeft(ctx, a)) return false;
  drill.wrong_tries = static_cast<int16_t>(wrong);
  return true;
}

}  // namespace qd
