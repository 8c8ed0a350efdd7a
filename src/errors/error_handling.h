// Device-error handling: profiles put in force per group, guarded steps that are repeated or
// skipped as the user decides, and the error screens (status line and drill error line).
#pragma once

#include <cstdint>
#include <functional>

#include "model/error_state.h"

namespace qd {

struct Context;

// Puts `profile` in force for its group. Every operation does this as its first step; the
// setting is not restored when the operation returns.
void PutInForce(Context& ctx, ErrorProfile profile);

// One guarded step of an operation of `group`: sets the group's outcome word to 0, runs `step`
// (which returns 0 or a device-error number), and on failure hands the error to the profile in
// force for the group, running `step` again for as long as the user asks for a repeat. Returns
// the outcome word afterwards: 0 done, 1 abandoned, 2 file missing.
int16_t GuardedStep(Context& ctx, ErrorGroup group, const std::function<int()>& step);

// Hands `error` (non-zero) to the profile in force for `group`, which shows its screen and sets
// the group's outcome word. True when the user asked for the failed step to be repeated. The
// one-second timer event is held while a screen waits for keys. GuardedStep is built on this.
bool HandleDeviceError(Context& ctx, ErrorGroup group, int error);

}  // namespace qd
