/*
 * Turns an operation and a digit count into fixed pixel positions for operands, answer digits and
 * the cursor. Division selects one set of constants and every other operation the column set.
 * Places are counted leftwards from the units digit, so numbers line up on the right. Nothing is
 * stored between calls, so their order is free.
 */
#include "drill/answer_places.h"

#include <cstdlib>

#include "model/digit_count.h"

namespace qd {

namespace {

bool IsDivision(Operation operation) { return operation == Operation::kDivide; }

// Column layout: the rightmost places of each row and the distance between places.
constexpr int kOperandRightX = 310;
constexpr int kOperandStep = 45;
constexpr int kAnswerRightX = 310;
constexpr int kAnswerStep = 43;
constexpr int kAnswerRowY = 286;
constexpr int kCursorRowY = 290;
constexpr int kCursorRightX = 302;

// Long division: the dividend under the bracket and the quotient above it.
constexpr int kDividendSingleX = 325;
constexpr int kDividendRightX = 345;
constexpr int kDividendStep = 40;
constexpr int kQuotientSingleX = 329;
constexpr int kQuotientRightX = 345;
constexpr int kQuotientRowY = 165;
constexpr int kDivisionCursorRowY = 170;
constexpr int kDivisionCursorRightX = 340;
constexpr int kDivisionCursorSingleX = 318;  // a one-digit quotient sits between the two places

}  // namespace

Operation LayoutOperationOf(const std::string& sign) {
  // 'x', and any other sign: the column layout of a multiplication.
  return OperationOfSign(sign).value_or(Operation::kMultiply);
}

std::vector<int> DigitsOf(int value) {
  long v = std::labs(long{value});
  std::vector<int> digits(DigitCount(value));
  // Filled from the back because % 10 yields the units first: 305 gives 5, 0, 3. The vector's size
  // ends the loop, so a DigitCount too small would drop leading digits.
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    *it = static_cast<int>(v % 10);
    v /= 10;
  }
  return digits;
}

std::vector<int> OperandPlaces(Operation operation, int digits) {
  std::vector<int> places(digits);
  if (IsDivision(operation) && digits == 1) {
    places[0] = kDividendSingleX;
    return places;
  }
  const int right = IsDivision(operation) ? kDividendRightX : kOperandRightX;
  const int step = IsDivision(operation) ? kDividendStep : kOperandStep;
  // Here i is 0 at the leftmost digit: three column digits stand at 220, 265 and 310.
  for (int i = 0; i < digits; ++i) places[i] = right - step * (digits - 1 - i);
  return places;
}

int AnswerRow(Operation operation) { return IsDivision(operation) ? kQuotientRowY : kAnswerRowY; }

int AnswerPlace(Operation operation, int length, int i) {
  if (IsDivision(operation)) {
    if (length == 1) return kQuotientSingleX;
    // Here i starts at 1, so a two-digit quotient stands at 302 and 345.
    return kQuotientRightX - kAnswerStep * (length - i);
  }
  return kAnswerRightX - kAnswerStep * (length - i);
}

int CursorRow(Operation operation) {
  return IsDivision(operation) ? kDivisionCursorRowY : kCursorRowY;
}

int CursorLastPlace(Operation operation) {
  return IsDivision(operation) ? kDivisionCursorRightX : kCursorRightX;
}

int CursorFirstPlace(Operation operation, int length) {
  if (IsDivision(operation) && length == 1) return kDivisionCursorSingleX;
  // For three column digits this is 302 - 88 = 214, and two cursor steps of 44 then land exactly
  // on the last place.
  return CursorLastPlace(operation) - (length - 1) * kCursorStep;
}

}  // namespace qd
