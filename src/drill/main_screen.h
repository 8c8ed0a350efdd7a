// The graphic main screen on which the pupil chooses an operation.
#pragma once

#include <optional>

#include "model/operation.h"

namespace qd {

struct Context;
class Screen;

// Draws the main screen and reads keys until an operation is chosen (returned) or the end is
// confirmed (nothing returned; text mode is set). F10 runs the text menu system and draws the
// screen anew. The choice is kept in ctx.selection.
std::optional<Operation> MainScreen(Context& ctx);

// Draws the whole main screen (title, bars, key line, digits, names, pointer panel) and leaves
// the pointer panel as the viewport. The pointer itself is not drawn.
void DrawMainScreen(Context& ctx);

// The main screen's key line at row 24, column 3, in the colours in force.
void PrintMainKeyLine(Screen& screen);

}  // namespace qd
