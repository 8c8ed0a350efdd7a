// Where the figures of a problem stand on the drill screen: the operands' digit places, the
// answer's digit places and the answer cursor's places, for the column layout (add, subtract,
// multiply) and for long division. All values are pen points in screen pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "generator/problem.h"  // DigitCount

namespace qd {

// Operation kinds of a problem.
namespace kind {
inline constexpr int16_t kAdd = 1;
inline constexpr int16_t kSubtract = 2;
inline constexpr int16_t kMultiply = 3;
inline constexpr int16_t kDivide = 4;
inline constexpr int16_t kQuit = 9;  // what answer entry gives back when the pupil quit
}  // namespace kind

// The kind of a problem's sign ("+", "-", "x", "/"); 0 for anything else.
int16_t KindOfSign(char sign);

// The decimal digits of |value|, most significant first.
std::vector<int> DigitsOf(int value);

// Pen x of each digit of a number of `digits` digits in the top or bottom row of the column
// layout, or under the division bracket.
std::vector<int> OperandPlaces(int16_t problem_kind, int digits);

// The answer's pen row and the pen x of digit i (1-based) of an answer of `length` digits.
int AnswerRow(int16_t problem_kind);
int AnswerPlace(int16_t problem_kind, int length, int i);

// The answer cursor: a 30-pixel line from x to x + 30 on the cursor row, under the place of the
// next digit. Places are `kCursorStep` apart.
inline constexpr int kCursorStep = 44;
inline constexpr int kCursorWidth = 30;
int CursorRow(int16_t problem_kind);
int CursorLastPlace(int16_t problem_kind);
int CursorFirstPlace(int16_t problem_kind, int length);

}  // namespace qd
