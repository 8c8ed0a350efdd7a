// The rules of the eight error profiles: which screen a failure gets, with which message, and
// whether the failed step may be repeated.
#pragma once

#include <string_view>

#include "model/error_state.h"

namespace qd {

enum class ErrorLayout {
  StatusLine,  // row 25 of the text screens
  DrillLine,   // row 2, columns 14-54, of the graphic screens
  None         // the quiet profile
};

enum class ErrorResponse {
  Silent,       // outcome 2 (file missing), nothing shown
  Repeatable,   // any key but Esc repeats the step; Esc abandons
  EscOnly,      // only Esc leaves the screen; the step is abandoned
  QuietAbandon  // outcome 1, nothing shown, no key read
};

struct ErrorScreen {
  ErrorLayout layout = ErrorLayout::None;
  ErrorResponse response = ErrorResponse::QuietAbandon;
  // The message in the profile's layout: a status-line message keeps its lead and trail blank
  // (" DISK PROTECTED "), a drill-line message of a named error is 18 characters. Empty for the
  // quiet and silent responses.
  std::string_view message;
  bool named = false;  // false: the unexpected-error message, shown with the error number
};

// How `profile` handles `error`.
ErrorScreen ScreenFor(ErrorProfile profile, int error);

}  // namespace qd
