// Where the figures of a problem stand on the drill screen: the operands' digit places, the
// answer's digit places and the answer cursor's places, for the column layout (add, subtract,
// multiply) and for long division. All values are pen points in screen pixels.
#pragma once

#include <string>
#include <vector>

#include "generator/problem.h"
#include "model/digit_count.h"
#include "model/operation.h"

namespace qd {

// The operation whose layout draws a problem of `sign` ("+", "-", "x", "/"): kAdd .. kDivide,
// never kVariety. The generator writes no other sign; any other is drawn as a multiplication is
// (the column layout with the times sign), so it comes back as kMultiply.
Operation LayoutOperationOf(const std::string& sign);

// The decimal digits of |value|, most significant first.
std::vector<int> DigitsOf(int value);

// Pen x of each digit of a number of `digits` digits in the top or bottom row of the column
// layout, or under the division bracket.
std::vector<int> OperandPlaces(Operation operation, int digits);

// The answer's pen row and the pen x of digit i (1-based) of an answer of `length` digits.
int AnswerRow(Operation operation);
int AnswerPlace(Operation operation, int length, int i);

// The answer cursor: a 30-pixel line from x to x + 30 on the cursor row, under the place of the
// next digit. Places are `kCursorStep` apart.
inline constexpr int kCursorStep = 44;
inline constexpr int kCursorWidth = 30;
int CursorRow(Operation operation);
int CursorLastPlace(Operation operation);
int CursorFirstPlace(Operation operation, int length);

}  // namespace qd
