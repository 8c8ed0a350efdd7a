// The choices of the worksheet options screen: answer-line type, division line type, and the
// problems across and down a page.
#pragma once

#include <cstdint>
#include <string>

#include "model/operation.h"
#include "printing/print_worksheet.h"

namespace qd {

struct Context;

// The "Line Type" menu for addition, subtraction, multiplication and variety: Underline, Solid
// (dot matrix), Solid (laser); Esc gives the plain dash, which it does not list. Clears the menu
// area afterwards.
void LineTypeMenu(Context& ctx, AnswerLine& line);

// The "Line Type" menu of division: the six division lines pictured with d and dd; Esc gives
// the bracket (5).
void DivisionLineTypeMenu(Context& ctx, DivisionLine& line);

// Asks for problems across (1..10) and down (1..10, division 1..12) in a box at row 13. Esc puts
// 99 in `across`, and the caller keeps its layout.
void LayoutInput(Context& ctx, int16_t& across, int16_t& down, Operation operation);

inline constexpr int16_t kLayoutInputLeft = 99;

// One digit typed into a layout item: the digit text afterwards. A 0 after a lone 1 makes 10;
// with `up_to_12` a 0, 1 or 2 after a lone 1 makes 10, 11 or 12; any other digit starts over.
// 0 alone becomes 1, and a value above `max` becomes `max`.
std::string NextLayoutDigits(const std::string& digits, char digit, int max, bool up_to_12);

}  // namespace qd
