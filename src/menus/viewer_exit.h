// How a screen opened from the menu bar was left (the help viewer, the notice pages, a
// pull-down); the bar moves by it.
#pragma once

namespace qd {

enum class ViewerExit {
  kStay,   // Esc (or Up on the first page, or a failure): the bar stays
  kRight,  // Right: the bar moves to the title on the right
  kLeft,   // Left: the bar moves to the title on the left
};

}  // namespace qd
