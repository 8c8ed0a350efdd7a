// How the help viewer and the notice pages were left; the menu bar moves by it.
#pragma once

namespace qd::viewer_exit {
inline constexpr int kEsc = 0;    // Esc (or Up on the first page, or a failure): bar stays
inline constexpr int kRight = 1;  // Right: the bar moves to the title on the right
inline constexpr int kLeft = 2;   // Left: the bar moves to the title on the left
}  // namespace qd::viewer_exit
