// The raised panels of the drill screen (key caps, message bar, information panel, timer panel)
// and the drill screen's frame built from them.
#pragma once

#include <cstdint>

#include "model/setup_record.h"

namespace qd {

struct Context;

enum class PanelStyle : int {
  EscKey = 1,    // face filled, labelled ESC
  Plain = 2,     // face not filled
  PauseKey = 3,  // face filled, labelled P
};

// A raised panel with its bottom-left corner at (x, y), `height` and `width` in turtle units at
// scale 3: an outer and an inner rectangle joined at the corners, the four bevels grey and white.
void DrawPanel(Context& ctx, int x, int y, int height, int width, PanelStyle style);

// The frame of a drill of `quiz_mode`: the Esc key cap, the message bar, the information
// panel sized for the mode and the second key cap (the pause key in the timed modes).
void DrawDrillFrame(Context& ctx, QuizMode quiz_mode);

}  // namespace qd
