// The graphic main screen on which the pupil chooses an operation.
#pragma once

#include <cstdint>

#include "model/operation.h"

namespace qd {

struct Context;
class Screen;

// The main screen's choices. Their numbers are the program's selection numbers, the ones the
// program keeps as its selection: the operations by their own numbers 1-5, and 6 while the text
// menu system (F10) runs.
enum class MainChoice : int16_t {
  kNone = 0,  // no choice (a key that chooses nothing; the end of the program)
  kAdd = 1,
  kSubtract = 2,
  kMultiply = 3,
  kDivide = 4,
  kVariety = 5,
  kTextMenu = 6,
};

// Returned by MainScreen when the pupil confirmed the end of the program (text mode is set).
inline constexpr MainChoice kEndProgram = MainChoice::kNone;

// The selection number of `choice`.
constexpr int16_t SelectionNumber(MainChoice choice) { return static_cast<int16_t>(choice); }

// The operation of a choice kAdd .. kVariety.
constexpr Operation OperationOf(MainChoice choice) {
  return OperationNumbered(SelectionNumber(choice));
}

// Draws the main screen and reads keys until an operation is chosen (kAdd .. kVariety) or the
// end is confirmed (kEndProgram). F10 runs the text menu system and draws the screen anew.
MainChoice MainScreen(Context& ctx);

// Draws the whole main screen (title, bars, key line, digits, names, pointer panel) and leaves
// the pointer panel as the viewport. The pointer itself is not drawn.
void DrawMainScreen(Context& ctx);

// The main screen's key line at row 24, column 3, in the colours in force.
void PrintMainKeyLine(Screen& screen);

}  // namespace qd
