#include "drill/answer_places.h"

#include <cstdlib>

namespace qd {

namespace {

bool IsDivision(int16_t problem_kind) { return problem_kind == kind::kDivide; }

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

int16_t KindOfSign(char sign) {
  switch (sign) {
    case '+':
      return kind::kAdd;
    case '-':
      return kind::kSubtract;
    case 'x':
      return kind::kMultiply;
    case '/':
      return kind::kDivide;
    default:
      return 0;
  }
}

std::vector<int> DigitsOf(int value) {
  long v = std::labs(long{value});
  std::vector<int> digits(DigitCount(value));
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    *it = static_cast<int>(v % 10);
    v /= 10;
  }
  return digits;
}

std::vector<int> OperandPlaces(int16_t problem_kind, int digits) {
  std::vector<int> places(digits);
  if (IsDivision(problem_kind) && digits == 1) {
    places[0] = kDividendSingleX;
    return places;
  }
  const int right = IsDivision(problem_kind) ? kDividendRightX : kOperandRightX;
  const int step = IsDivision(problem_kind) ? kDividendStep : kOperandStep;
  for (int i = 0; i < digits; ++i) places[i] = right - step * (digits - 1 - i);
  return places;
}

int AnswerRow(int16_t problem_kind) {
  return IsDivision(problem_kind) ? kQuotientRowY : kAnswerRowY;
}

int AnswerPlace(int16_t problem_kind, int length, int i) {
  if (IsDivision(problem_kind)) {
    if (length == 1) return kQuotientSingleX;
    return kQuotientRightX - kAnswerStep * (length - i);
  }
  return kAnswerRightX - kAnswerStep * (length - i);
}

int CursorRow(int16_t problem_kind) {
  return IsDivision(problem_kind) ? kDivisionCursorRowY : kCursorRowY;
}

int CursorLastPlace(int16_t problem_kind) {
  return IsDivision(problem_kind) ? kDivisionCursorRightX : kCursorRightX;
}

int CursorFirstPlace(int16_t problem_kind, int length) {
  if (IsDivision(problem_kind) && length == 1) return kDivisionCursorSingleX;
  return CursorLastPlace(problem_kind) - (length - 1) * kCursorStep;
}

}  // namespace qd
