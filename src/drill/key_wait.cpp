/*
 * Polls the keyboard for the drill screens, leaving the caller's test to decide which keys count.
 */
#include "drill/key_wait.h"

#include "console/key_buffer.h"
#include "drill/message_line.h"
#include "program/context.h"

namespace qd {

bool IsSpacebar(const std::string& key) { return key == std::string(1, keys::kSpace); }
bool IsEscKey(const std::string& key) { return key == std::string(1, keys::kEsc); }

std::string WaitForKey(Context& ctx, KeyLineContext context,
                       const std::function<bool(const std::string&)>& accept) {
  // Keys typed before the wait began must not answer it.
  ctx.console.FlushKeys();
  for (;;) {
    const std::string key = UpperCaseKey(ctx.console.PollKey());
    if (key.empty()) continue;
    if (IsEscKey(key)) {
      // The empty result is unambiguous, since empty polls never reach accept.
      if (ConfirmQuit(ctx, context) == QuitAnswer::kQuit) return {};
      continue;
    }
    if (accept(key)) return key;
  }
}

}  // namespace qd
