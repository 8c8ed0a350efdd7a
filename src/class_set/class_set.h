// quizdrill --worksheets: a class set of worksheets in one command. In the working folder, with
// its setup line, active header and installed printer, N different worksheets are made, each
// freshly generated and printed as the Print menu prints it, each with a sheet number of its
// own, then (unless --no-answers) their answer sheets in the same order, all in one PDF.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "model/operation.h"

namespace qd {

struct Context;
class ClassSetHost;

// The printer bytes of a class set, sheet by sheet.
struct ClassSetBytes {
  std::vector<int16_t> sheet_numbers;   // in print order, no two alike
  std::vector<std::string> worksheets;  // the bytes of each worksheet, in that order
  std::vector<std::string> answers;     // the bytes of each answer sheet (none: --no-answers)
  std::string error;                    // what stopped the set, for a person; empty when whole
};

// Prints `sheets` worksheets of `operation` (and their answer sheets) on `ctx`, whose console
// runs on `host`.
ClassSetBytes PrintClassSet(Context& ctx, ClassSetHost& host, Operation operation, int sheets,
                            bool answers);

// The whole command: `args` are the arguments after the program name. Writes the PDF's path to
// `out`; exit status 0, 1 when the set could not be made, 2 on a usage error (one line on `err`).
int RunClassSet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qd
