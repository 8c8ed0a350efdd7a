// The two error screens. Each returns true when the user asked for the failed step to be
// repeated; the caller sets the outcome word from the response.
#pragma once

#include "errors/error_profiles.h"

namespace qd {

class Console;

// Row 25 of a text screen: "<Esc> - exit ", the message in light grey on red and, for a
// repeatable error, "correct problem - any key to continue"; otherwise the error number, and
// only Esc leaves. After a repeat the row shows the "PLEASE WAIT" bar.
bool ShowStatusLineError(Console& console, const ErrorScreen& screen, int error);

// Row 2 of a graphic screen from column 15: the message and "<Esc>-to continue", or the
// unexpected-error message with the number; only Esc leaves, which wipes columns 14-54.
void ShowDrillLineError(Console& console, const ErrorScreen& screen, int error);

}  // namespace qd
