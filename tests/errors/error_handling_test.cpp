// Guarded steps and the error screens as the user sees them: the status line of the text
// screens, the drill error line, the silent and quiet handlings, and the timer held meanwhile.
#include "errors/error_handling.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/headless_session.h"

namespace qd {
namespace {

using test::HeadlessSession;

// A step that fails with the listed errors, one per call, and then succeeds.
struct FailingStep {
  std::vector<int> errors;
  int calls = 0;
  int operator()() {
    const int i = calls++;
    return i < static_cast<int>(errors.size()) ? errors[static_cast<size_t>(i)] : 0;
  }
};

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }
// `n` cells of colour code `fb` ("71": light grey on blue).
std::string Colour(const char* fb, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += fb;
  return out;
}

// Runs one guarded step of `group` under `profile` in `s` and returns the outcome word.
int16_t Guard(HeadlessSession& s, ErrorProfile profile, ErrorGroup group, FailingStep& step) {
  int16_t word = -1;
  s.Run([&](Context& ctx) {
    PutInForce(ctx, profile);
    word = GuardedStep(ctx, group, std::ref(step));
  });
  return word;
}

struct RepeatableCase {
  ErrorProfile profile;
  ErrorGroup group;
  int error;
  std::string message;
};

const std::vector<RepeatableCase> kRepeatable = {
    {ErrorProfile::SetupText, ErrorGroup::Setup, 70, " DISK PROTECTED "},
    {ErrorProfile::SetupText, ErrorGroup::Setup, 71, " DISK NOT READY "},
    {ErrorProfile::SetupText, ErrorGroup::Setup, 72, " DISK MEDIA ERROR "},
    {ErrorProfile::SetupText, ErrorGroup::Setup, 61, " DISK IS FULL "},
    {ErrorProfile::SetupText, ErrorGroup::Setup, 64, " BAD FILE NAME "},
    {ErrorProfile::SetupText, ErrorGroup::Setup, 76, " PATH NOT FOUND "},
    {ErrorProfile::SetupText, ErrorGroup::Setup, 68, " DEVICE UNAVAILABLE "},
    {ErrorProfile::MenuHelp, ErrorGroup::Menu, 53, " FILE NOT FOUND "},
    {ErrorProfile::Options, ErrorGroup::Options, 68, " DEVICE UNAVAILABLE "},
    {ErrorProfile::PrintText, ErrorGroup::Print, 25, " PRINTER NOT READY "},
    {ErrorProfile::PrintText, ErrorGroup::Print, 27, " PRINTER NOT READY "},
};

TEST(StatusLineError, EscOnARepeatableErrorLeavesTheFullRowAndAbandons) {
  for (const RepeatableCase& c : kRepeatable) {
    // Given a text screen whose row 24 is full, and a step failing with a repeatable error
    HeadlessSession s("<Esc>");
    s.FillRow(24, 'X');
    FailingStep step{{c.error}};
    // When the user presses Esc on the error row
    const int16_t word = Guard(s, c.profile, c.group, step);
    // Then the row fills exactly 80 columns, the message in light grey on red
    const int length = static_cast<int>(c.message.size());
    const auto row = s.RowWithColours(25);
    EXPECT_EQ(row.text, "   <Esc> - exit   " + c.message +
                            "   correct problem - any key to continue" + Blanks(22 - length))
        << "error " << c.error;
    EXPECT_EQ(row.Colours(1, 80),
              Colour("71", 18) + Colour("74", length) + Colour("71", 62 - length))
        << "error " << c.error;
    EXPECT_EQ(s.Row(24), std::string(80, 'X')) << "the screen scrolled, error " << c.error;
    // and the step is abandoned, not repeated
    EXPECT_EQ(word, outcome::kAbandoned) << "error " << c.error;
    EXPECT_EQ(step.calls, 1) << "Esc repeated the step, error " << c.error;
    EXPECT_FALSE(s.screen().CursorVisible());
  }
}

TEST(StatusLineError, AnyOtherKeyRepeatsTheStepBehindThePleaseWaitBar) {
  // Given a save that fails twice on a write-protected disk
  HeadlessSession s("a <Enter>");
  FailingStep step{{70, 70}};
  std::string bar_at_repeat;
  auto watched = [&] {
    if (step.calls > 0) bar_at_repeat = s.Row(25) + "|" + s.RowWithColours(25).Colours(1, 80);
    return step();
  };
  int16_t word = -1;
  // When the user presses a key after each error
  s.Run([&](Context& ctx) {
    PutInForce(ctx, ErrorProfile::SetupText);
    word = GuardedStep(ctx, ErrorGroup::Setup, watched);
  });
  // Then the step ran again each time and succeeded, with the bar showing while it ran
  EXPECT_EQ(step.calls, 3);
  EXPECT_EQ(word, outcome::kGoOn);
  EXPECT_EQ(bar_at_repeat, Blanks(34) + "PLEASE WAIT" + Blanks(35) + "|" + Colour("13", 80));
  // and the colours stay blue on cyan for what the caller prints next
  EXPECT_EQ(s.screen().Foreground(), 1);
  EXPECT_EQ(s.screen().Background(), 3);
}

TEST(StatusLineError, AnExtendedKeyRepeatsAndLeavesItsScanCodeWaiting) {
  HeadlessSession s("<F1>");
  FailingStep step{{71}};
  std::string after;
  s.Run([&](Context& ctx) {
    PutInForce(ctx, ErrorProfile::SetupText);
    GuardedStep(ctx, ErrorGroup::Setup, std::ref(step));
    after = ctx.console.PollKey();
  });
  EXPECT_EQ(step.calls, 2);
  EXPECT_EQ(after, std::string(1, 59)) << "the F1 scan code should be the next key read";
}

struct FixedCase {
  ErrorProfile profile;
  ErrorGroup group;
  int error;
  std::string message;
  std::string number;  // as printed: blank, digits, blank
  int trailing;
};

TEST(StatusLineError, AnErrorThatCannotBeRepeatedShowsItsNumberAndWaitsForEsc) {
  const std::vector<FixedCase> cases = {
      {ErrorProfile::SetupText, ErrorGroup::Setup, 5, " AN UNANTICIPATED ERROR HAS OCCURRED ",
       " 5 ", 17},
      {ErrorProfile::PrintText, ErrorGroup::Print, 57, " AN UNANTICIPATED ERROR HAS OCCURRED ",
       " 57 ", 16},
      {ErrorProfile::Options, ErrorGroup::Options, 24, " AN UNANTICIPATED ERROR HAS OCCURRED ",
       " 24 ", 16},
      {ErrorProfile::MenuHelp, ErrorGroup::Menu, 99, " HELP FILE EMPTY ", " 99 ", 16},
  };
  for (const FixedCase& c : cases) {
    // Given a row 25 full of Z and a step failing with an error the profile cannot repeat
    HeadlessSession s("a <Enter> <Down> <Esc>");
    s.FillRow(25, 'Z');
    FailingStep step{{c.error}};
    const int16_t word = Guard(s, c.profile, c.group, step);
    // Then only Esc left the screen: every key before it was read and ignored
    EXPECT_TRUE(s.host().ScriptUsedUp()) << "error " << c.error;
    EXPECT_EQ(step.calls, 1) << "error " << c.error;
    EXPECT_EQ(word, outcome::kAbandoned) << "error " << c.error;
    // and the row shows the message, " #" and the number, then blanks
    const std::string shown =
        "   <Esc> - exit " + Blanks(5) + c.message + " #" + c.number + Blanks(c.trailing);
    const auto row = s.RowWithColours(25);
    EXPECT_EQ(row.text, shown + std::string(80 - shown.size(), 'Z')) << "error " << c.error;
    const int red = static_cast<int>(c.message.size() + 2 + c.number.size());
    EXPECT_EQ(row.Colours(1, static_cast<int>(shown.size())),
              Colour("71", 21) + Colour("74", red) + Colour("71", c.trailing))
        << "error " << c.error;
    EXPECT_EQ(s.screen().Background(), 1) << "colours stay light grey on blue";
  }
}

TEST(StatusLineError, TheUnexpectedErrorRowEndsExactlyAtColumnEighty) {
  for (const int error : {5, 57}) {
    HeadlessSession s("<Esc>");
    s.FillRow(24, 'X');
    FailingStep step{{error}};
    Guard(s, ErrorProfile::SetupText, ErrorGroup::Setup, step);
    EXPECT_EQ(s.Row(25).back(), ' ');
    EXPECT_EQ(s.RowWithColours(25).Colours(80, 80), "71")
        << "column 80 belongs to the row, error " << error;
    EXPECT_EQ(s.Row(24), std::string(80, 'X')) << "the screen scrolled, error " << error;
  }
}

TEST(SilentAndQuiet, AMissingFileOrTheQuietProfileShowNothingAndReadNoKey) {
  struct Case {
    ErrorProfile profile;
    ErrorGroup group;
    int error;
    int16_t outcome;
  };
  const std::vector<Case> cases = {
      {ErrorProfile::SetupText, ErrorGroup::Setup, 53, outcome::kFileMissing},
      {ErrorProfile::SetupGraphic, ErrorGroup::Setup, 53, outcome::kFileMissing},
      {ErrorProfile::SetupGraphic, ErrorGroup::Setup, 64, outcome::kFileMissing},
      {ErrorProfile::SetupGraphic, ErrorGroup::Setup, 76, outcome::kFileMissing},
      {ErrorProfile::Quiet, ErrorGroup::Print, 27, outcome::kAbandoned},
      {ErrorProfile::Quiet, ErrorGroup::Print, 53, outcome::kAbandoned},
  };
  for (const Case& c : cases) {
    HeadlessSession s("a");
    FailingStep step{{c.error}};
    const int16_t word = Guard(s, c.profile, c.group, step);
    EXPECT_EQ(word, c.outcome) << "error " << c.error;
    EXPECT_EQ(step.calls, 1) << "error " << c.error;
    EXPECT_FALSE(s.host().ScriptUsedUp()) << "a key was read, error " << c.error;
    EXPECT_EQ(s.Row(25), Blanks(80)) << "error " << c.error;
    EXPECT_EQ(s.Row(2), Blanks(80)) << "error " << c.error;
  }
}

struct DrillLineCase {
  ErrorProfile profile;
  ErrorGroup group;
  int error;
  std::string shown;  // from column 15
};

TEST(DrillLineError, ShowsTheMessageUntilEscThenWipesColumnsFourteenToFiftyFour) {
  const std::vector<DrillLineCase> cases = {
      {ErrorProfile::Drill, ErrorGroup::Drill, 27, "PRINTER NOT READY     <Esc>-to continue"},
      {ErrorProfile::Drill, ErrorGroup::Drill, 68, "DEVICE UNAVAILABLE    <Esc>-to continue"},
      {ErrorProfile::PrintGraphic, ErrorGroup::Print, 25,
       "PRINTER NOT READY     <Esc>-to continue"},
      {ErrorProfile::SetupGraphic, ErrorGroup::Setup, 70,
       "DISK PROTECTED        <Esc>-to continue"},
      {ErrorProfile::SetupGraphic, ErrorGroup::Setup, 61,
       "DISK IS FULL          <Esc>-to continue"},
      {ErrorProfile::SetupGraphic, ErrorGroup::Setup, 62, "UNANTICIPATED ERROR HAS OCCURRED # 62 "},
      {ErrorProfile::Drill, ErrorGroup::Drill, 57, "UNANTICIPATED ERROR HAS OCCURRED # 57 "},
  };
  for (const DrillLineCase& c : cases) {
    // Given a drill screen with row 2 full, in yellow on black, and the cursor hidden
    HeadlessSession s("a <Enter> <Esc>");
    s.screen().SetColor(14, 0);
    s.FillRow(2, 'X');
    FailingStep step{{c.error}};
    const int16_t word = Guard(s, c.profile, c.group, step);
    // Then while it waited row 2 showed the message from column 15
    const std::string waiting = s.WaitingRow(2).text;
    EXPECT_EQ(waiting.substr(14, c.shown.size()), c.shown) << "error " << c.error;
    EXPECT_EQ(waiting.substr(0, 14), std::string(14, 'X')) << "error " << c.error;
    // and only Esc ended it, which blanked columns 14-54 in the colours in force
    EXPECT_TRUE(s.host().ScriptUsedUp()) << "error " << c.error;
    const auto row = s.RowWithColours(2);
    EXPECT_EQ(row.text, std::string(13, 'X') + Blanks(41) + std::string(26, 'X'))
        << "error " << c.error;
    EXPECT_EQ(row.Colours(14, 54), Colour("e0", 41)) << "error " << c.error;
    EXPECT_EQ(s.screen().Foreground(), 14) << "colours are left alone";
    EXPECT_EQ(word, outcome::kAbandoned) << "error " << c.error;
    EXPECT_EQ(step.calls, 1) << "no error of the drill line repeats, error " << c.error;
  }
}

TEST(DrillLineError, TheDrillProfileSetsOnlyTheDrillFlag) {
  HeadlessSession s("<Esc>");
  FailingStep step{{27}};
  s.ctx().errors.error_outcome = 3;
  Guard(s, ErrorProfile::Drill, ErrorGroup::Drill, step);
  EXPECT_EQ(s.ctx().errors.drill_error_flag, 1);
  EXPECT_EQ(s.ctx().errors.error_outcome, 3) << "the drill profile must not touch ErrorOutcome";

  // and a guarded step of another group leaves the drill flag alone
  FailingStep fine{{}};
  Guard(s, ErrorProfile::PrintText, ErrorGroup::Print, fine);
  EXPECT_EQ(s.ctx().errors.error_outcome, 0) << "a guarded step starts its word at 0";
  EXPECT_EQ(s.ctx().errors.drill_error_flag, 1);
}

TEST(ProfilesInForce, ANestedOperationsProfileStaysInForceForItsGroupOnly) {
  HeadlessSession s;
  // Given the setup group under SetupGraphic, then a nested operation putting SetupText in force
  PutInForce(s.ctx(), ErrorProfile::PrintGraphic);
  PutInForce(s.ctx(), ErrorProfile::SetupGraphic);
  PutInForce(s.ctx(), ErrorProfile::SetupText);
  // When a setup step fails with 70 and the user presses Esc
  s.AddKeys("<Esc>");
  FailingStep step{{70}};
  s.Run([&](Context& ctx) { GuardedStep(ctx, ErrorGroup::Setup, std::ref(step)); });
  // Then the status line (SetupText) handled it, and the print group kept its own profile
  EXPECT_EQ(s.Row(25).substr(0, 16), "   <Esc> - exit ");
  EXPECT_EQ(s.ctx().errors.in_force[static_cast<int>(ErrorGroup::Print)],
            ErrorProfile::PrintGraphic);
}

TEST(TimerWhileErrorWaits, TheTimerEventIsHeldAndRunsAfterTheScreen) {
  // Given a timed drill whose one-second event is on
  HeadlessSession s;
  int ticks = 0;
  s.console().ArmTimer([&] { ++ticks; });
  s.console().TimerOn();
  int ticks_while_waiting = -1;
  s.OnWait([&] {
    if (s.WaitingRow(2).text.find("PRINTER") != std::string::npos) ticks_while_waiting = ticks;
  });
  // When a printer error waits five seconds for Esc
  s.AddKeys("<wait 5> <Esc>");
  FailingStep step{{27}};
  Guard(s, ErrorProfile::Drill, ErrorGroup::Drill, step);
  // Then no tick ran while it waited, the event is on again and the held tick runs next
  EXPECT_EQ(ticks_while_waiting, 0);
  EXPECT_TRUE(s.console().timer_event().IsOn());
  s.console().RunEvents();
  EXPECT_GE(ticks, 1) << "the event that fell due while held should run afterwards";
}

TEST(TimerWhileErrorWaits, AStoppedTimerStaysStopped) {
  HeadlessSession s("<wait 3> <Esc>");
  int ticks = 0;
  s.console().ArmTimer([&] { ++ticks; });
  s.console().TimerOn();
  s.console().timer_event().Stop();
  FailingStep step{{27}};
  Guard(s, ErrorProfile::Drill, ErrorGroup::Drill, step);
  s.console().RunEvents();
  EXPECT_FALSE(s.console().timer_event().IsOn()) << "the screen must not turn on a held timer";
  EXPECT_EQ(ticks, 0);
}

}  // namespace
}  // namespace qd
