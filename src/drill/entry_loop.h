// The program's entry and outermost loop: reset, graphics mode, glyphs, main screen, drill.
#pragma once

namespace qd {

struct Context;

// Runs the program until the pupil confirms the end on the main screen; the screen is then in
// text mode.
void RunProgram(Context& ctx);

}  // namespace qd
