// The program's vocabulary: the five operations a drill or worksheet is made of, the quiz modes,
// the Variety mixes, and the texts each of them is known by. The stored numbers (the operation
// lines 1-5 and the Key1 and Key2 of the setup file) are read and written where the setup file
// is; everywhere else these types are passed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qd {

enum class Operation : int16_t {
  kAdd = 1,
  kSubtract = 2,
  kMultiply = 3,
  kDivide = 4,
  kVariety = 5,  // a mixture of the others, as the line's Key2 names
};

// The operations in their order: the setup file's lines, the main screen's rows, the menus.
inline constexpr std::array<Operation, 5> kOperations{Operation::kAdd, Operation::kSubtract,
                                                      Operation::kMultiply, Operation::kDivide,
                                                      Operation::kVariety};

// Whether `number` is one of the operation numbers 1-5.
constexpr bool IsOperationNumber(int number) { return number >= 1 && number <= 5; }

// The operation numbered `number` (1-5; see IsOperationNumber).
constexpr Operation OperationNumbered(int number) { return static_cast<Operation>(number); }

// The operation's number, 1-5.
constexpr int16_t NumberOf(Operation operation) { return static_cast<int16_t>(operation); }

// The texts an operation is known by.
struct OperationTexts {
  std::string_view line_name;  // its setup line and RESULTS.CSV's operation column: "Add"
  std::string_view title;      // worksheet headings and printout names: "Addition"
  // The sign its problems are made with: "+", "-", "x", "/". Variety problems are listed as
  // additions and then given the sign of the operation each is drawn as.
  std::string_view sign;
  std::string_view sample_sign;  // the worksheet options' sample box: "+", "-", "x", ")", "?"
  std::string_view word;         // its word on the command line: "add"
};

// The texts of an operation (1-5).
const OperationTexts& TextsOf(Operation operation);

// The operation whose setup line is named `line_name`, whose command-line word is `word`, or
// whose problems carry `sign` (Add for "+": Variety's problems carry the signs of the others).
std::optional<Operation> OperationOfLineName(std::string_view line_name);
std::optional<Operation> OperationOfWord(std::string_view word);
std::optional<Operation> OperationOfSign(std::string_view sign);

// The signs of the four operations that have one, in the operations' order, as one string:
// "+-x/", for finding a sign in a problem's text or ordering problems by operation.
std::string_view ProblemSigns();

// The quiz mode of a drill (Key1): tries only, tries against a count-down, or a speed test timed
// from the first problem. A record read from a file may hold any other number, which keeps its
// value (it counts as neither timed mode).
enum class QuizMode : int16_t { kUntimed = 1, kCountDown = 2, kSpeedTest = 3 };

// The Variety mix (Key2 of the Variety line): which operations a Variety drill or worksheet
// mixes. A record read from a file may hold any other number: it mixes nothing.
enum class VarietyMix : int16_t {
  kAddSubtract = 1,
  kMultiplyDivide = 2,
  kAddSubtractMultiply = 3,
  kAll = 4,
  // A worksheet's "Multiply + Divide": multiplications only, whatever their digits.
  kMultiplyOnly = 55,
};

// The mix as the result report names it ("Add + Subtract"), and as the worksheet options show it
// ("Add + Sub"); "" for a number that is no mix.
std::string_view ReportText(VarietyMix mix);
std::string_view WorksheetText(VarietyMix mix);

// The mix a worksheet of the line's mix is made with: worksheets never mix division into
// variety, so "all four" becomes add, subtract, multiply and "Multiply + Divide" multiplication
// only.
VarietyMix WorksheetMix(VarietyMix mix);

}  // namespace qd
