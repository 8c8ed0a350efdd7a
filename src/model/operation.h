// The five operations a drill or worksheet is made of. Their numbers are the program's operation
// numbers: the main screen's choices 1-5 and the operation lines 1-5 of the setup file.
#pragma once

#include <cstdint>

namespace qd {

enum class Operation : int16_t {
  kAdd = 1,
  kSubtract = 2,
  kMultiply = 3,
  kDivide = 4,
  kVariety = 5,  // a mixture of the others, as the line's Key2 names
};

// Whether `number` is one of the operation numbers 1-5.
constexpr bool IsOperationNumber(int number) { return number >= 1 && number <= 5; }

// The operation numbered `number` (1-5; see IsOperationNumber).
constexpr Operation OperationNumbered(int number) { return static_cast<Operation>(number); }

// The operation's number, 1-5.
constexpr int16_t NumberOf(Operation operation) { return static_cast<int16_t>(operation); }

}  // namespace qd
