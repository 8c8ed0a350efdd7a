/*
 * Sounds one drill effect: the tune is played from a string and returns early, while the other
 * effects take pitch and length from a table.
 */
#include "drill/effects.h"

#include <string>

#include "errors/error_handling.h"
#include "program/context.h"

namespace qd {

namespace {

struct ToneOf {
  Effect effect;
  double frequency_hz;
  double duration_ticks;
};

constexpr ToneOf kTones[] = {
    {Effect::Tick, 70, 0.5},
    {Effect::Wrong, 200, 1},
    {Effect::Right, 900, 0.4},
};

constexpr const char* kPerfectSetTune = "o4 l8 e l16 f# e > l3 c";

}  // namespace

void PlayEffect(Context& ctx, Effect effect) {
  PutInForce(ctx, ErrorProfile::SetupGraphic);
  if (effect == Effect::Tune) {
    ctx.console.PlayTune(kPerfectSetTune);
    return;
  }
  ctx.console.timer_event().Stop();
  // An effect without a row here stays silent, though the event has been stopped.
  for (const ToneOf& tone : kTones) {
    if (tone.effect == effect) ctx.console.Tone(tone.frequency_hz, tone.duration_ticks);
  }
}

}  // namespace qd
