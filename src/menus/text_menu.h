// The teacher's text menu system, opened with F10 on the main screen.
#pragma once

namespace qd {

struct Context;

// Runs the menu bar and its pull-downs in text mode until the teacher leaves with Esc.
void TextMenu(Context& ctx);

}  // namespace qd
