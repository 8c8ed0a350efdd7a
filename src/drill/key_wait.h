// The drill screens' wait for a key: flush, then poll until an accepted key, with Esc asking
// whether to quit.
#pragma once

#include <functional>
#include <string>

#include "drill/confirm_quit.h"

namespace qd {

struct Context;

// Flushes the keyboard, then polls (letters turned to upper case) until `accept` takes a key,
// which is returned. Esc asks ConfirmQuit with `context`: on "quit" the result is "", on "go on"
// polling goes on. Esc is never handed to `accept`.
std::string WaitForKey(Context& ctx, KeyLineContext context,
                       const std::function<bool(const std::string&)>& accept);

bool IsSpacebar(const std::string& key);
bool IsEscKey(const std::string& key);

}  // namespace qd
