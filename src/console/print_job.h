// What one print of the program is, as the printer is told it: the printer host makes one
// printout of each job and names it for what it holds.
#pragma once

#include <cstdint>
#include <optional>

#include "model/operation.h"

namespace qd {

enum class PrintJobKind : uint8_t {
  Other,           // bytes outside any job (codes from the code menu)
  Worksheet,       // a worksheet with its answer sheet
  Results,         // a drill's result report
  MissedProblems,  // a drill's missed problems with their answers
  Headers,         // the header list
};

struct PrintJob {
  PrintJobKind kind = PrintJobKind::Other;
  std::optional<Operation> operation;  // none when the job has none
  int16_t sheet_number = 0;            // 100..999; 0 when the job has none
  friend bool operator==(const PrintJob&, const PrintJob&) = default;
};

}  // namespace qd
