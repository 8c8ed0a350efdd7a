// The graphic main screen on which the pupil chooses an operation.
#pragma once

#include <cstdint>

namespace qd {

struct Context;
class Screen;

// Returned by MainScreen when the pupil confirmed the end of the program (text mode is set).
inline constexpr int16_t kEndProgram = 0;

// Draws the main screen and reads keys until an operation is chosen (1 Add .. 5 Variety) or the
// end is confirmed (kEndProgram). F10 runs the text menu system and draws the screen anew.
int16_t MainScreen(Context& ctx);

// Draws the whole main screen (title, bars, key line, digits, names, pointer panel) and leaves
// the pointer panel as the viewport. The pointer itself is not drawn.
void DrawMainScreen(Context& ctx);

// The main screen's key line at row 24, column 3, in the colours in force.
void PrintMainKeyLine(Screen& screen);

}  // namespace qd
