/*
 * Maps operations and Variety mixes to the texts they are known by, and texts back to operations,
 * using two constant tables. An operation's row is found by position, its number less one, while a
 * text is searched for row by row. Mixes are searched by value, because their numbers are not
 * consecutive.
 */
#include "model/operation.h"

#include <array>

namespace qd {
namespace {

// Row order must follow the operation numbers, since operation 1 is read from index 0.
constexpr std::array<OperationTexts, 5> kTexts{{
    {"Add", "Addition", "+", "+", "add"},
    {"Subtract", "Subtraction", "-", "-", "subtract"},
    {"Multiply", "Multiplication", "x", "x", "multiply"},
    {"Divide", "Division", "/", ")", "divide"},
    {"Variety", "Variety", "+", "?", "variety"},
}};

// Each signed operation's one-character sign, gathered from the table above.
constexpr int kSignedOperations = NumberOf(Operation::kDivide);
// The first four rows give "+-x/"; Variety stays out because its "+" would repeat Add's.
constexpr std::array<char, kSignedOperations> kProblemSigns = [] {
  std::array<char, kSignedOperations> signs{};
  for (int i = 0; i < kSignedOperations; ++i) signs[i] = kTexts[i].sign.front();
  return signs;
}();

struct MixTexts {
  VarietyMix mix;
  std::string_view report;
  std::string_view worksheet;
};

constexpr std::array<MixTexts, 5> kMixTexts{{
    {VarietyMix::kAddSubtract, "Add + Subtract", "Add + Sub"},
    {VarietyMix::kMultiplyDivide, "Multiply + Divide", "Multiply"},
    {VarietyMix::kAddSubtractMultiply, "Add + Subtract + Multiply", "Add + Sub + Mult"},
    {VarietyMix::kAll, "Add + Subtract + Multiply + Divide", "Add + Sub + Mult"},
    {VarietyMix::kMultiplyOnly, "", ""},
}};

// `field` is a pointer to member, so one loop serves several text columns. The match is exact,
// case included, and the lowest number wins.
template <typename Field>
std::optional<Operation> FindOperation(Field field, std::string_view text, int last) {
  for (int number = 1; number <= last; ++number) {
    if (kTexts[number - 1].*field == text) return OperationNumbered(number);
  }
  return std::nullopt;
}

const MixTexts* FindMix(VarietyMix mix) {
  for (const MixTexts& texts : kMixTexts) {
    if (texts.mix == mix) return &texts;
  }
  return nullptr;
}

}  // namespace

// The operation must be one of the five, as its number becomes the index unchecked.
const OperationTexts& TextsOf(Operation operation) { return kTexts[NumberOf(operation) - 1]; }

std::optional<Operation> OperationOfLineName(std::string_view line_name) {
  return FindOperation(&OperationTexts::line_name, line_name, 5);
}

std::optional<Operation> OperationOfWord(std::string_view word) {
  return FindOperation(&OperationTexts::word, word, 5);
}

std::optional<Operation> OperationOfSign(std::string_view sign) {
  return FindOperation(&OperationTexts::sign, sign, kSignedOperations);
}

// Use the view's length: the array has no closing null.
std::string_view ProblemSigns() { return {kProblemSigns.data(), kProblemSigns.size()}; }

std::string_view ReportText(VarietyMix mix) {
  const MixTexts* texts = FindMix(mix);
  return texts ? texts->report : "";
}

std::string_view WorksheetText(VarietyMix mix) {
  const MixTexts* texts = FindMix(mix);
  return texts ? texts->worksheet : "";
}

// The remaining mixes come back unchanged, so applying this twice gives the same as once.
VarietyMix WorksheetMix(VarietyMix mix) {
  if (mix == VarietyMix::kAll) return VarietyMix::kAddSubtractMultiply;
  if (mix == VarietyMix::kMultiplyDivide) return VarietyMix::kMultiplyOnly;
  return mix;
}

}  // namespace qd
