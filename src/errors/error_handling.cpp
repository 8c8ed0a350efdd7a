#include "errors/error_handling.h"

#include "errors/error_profiles.h"
#include "errors/error_screens.h"
#include "program/context.h"

namespace qd {
namespace {

int16_t& OutcomeWord(ErrorState& errors, ErrorGroup group) {
  return group == ErrorGroup::Drill ? errors.drill_error_flag : errors.error_outcome;
}

// Holds the one-second timer event while an error screen waits for keys; an event that fell
// due meanwhile runs once the event is on again.
class TimerHold {
 public:
  explicit TimerHold(Console& console) : console_(console), was_on_(console.timer_event().IsOn()) {
    if (was_on_) console_.timer_event().Stop();
  }
  ~TimerHold() {
    if (was_on_) console_.TimerOn();
  }
  TimerHold(const TimerHold&) = delete;
  TimerHold& operator=(const TimerHold&) = delete;

 private:
  Console& console_;
  bool was_on_;
};

}  // namespace

void PutInForce(Context& ctx, ErrorProfile profile) {
  ctx.errors.in_force[static_cast<int>(GroupOf(profile))] = profile;
}

bool HandleDeviceError(Context& ctx, ErrorGroup group, int error) {
  const ErrorProfile profile = ctx.errors.in_force[static_cast<int>(group)];
  const ErrorScreen screen = ScreenFor(profile, error);
  // The drill profile reports through the drill's own flag; every other one through the outcome.
  int16_t& outcome =
      profile == ErrorProfile::Drill ? ctx.errors.drill_error_flag : ctx.errors.error_outcome;
  switch (screen.response) {
    case ErrorResponse::Silent:
      outcome = outcome::kFileMissing;
      return false;
    case ErrorResponse::QuietAbandon:
      outcome = outcome::kAbandoned;
      return false;
    case ErrorResponse::Repeatable:
    case ErrorResponse::EscOnly:
      break;
  }
  TimerHold hold(ctx.console);
  if (screen.layout == ErrorLayout::DrillLine) {
    ShowDrillLineError(ctx.console, screen, error);
    outcome = outcome::kAbandoned;
    return false;
  }
  const bool repeat = ShowStatusLineError(ctx.console, screen, error);
  outcome = repeat ? outcome::kGoOn : outcome::kAbandoned;
  return repeat;
}

int16_t GuardedStep(Context& ctx, ErrorGroup group, const std::function<int()>& step) {
  int16_t& word = OutcomeWord(ctx.errors, group);
  word = outcome::kGoOn;
  for (;;) {
    const int error = step();
    if (error == 0) break;
    if (!HandleDeviceError(ctx, group, error)) break;
  }
  return word;
}

}  // namespace qd
