// The command line of a class set:
//   quizdrill --worksheets add|subtract|multiply|divide|variety [--sheets N] [--no-answers]
//             [--out FILE.pdf] [--seed N] [--paper letter|a4] [--folder DIR | --user-folder]
// Every option is a row of host/options_table.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/front_end_prologue.h"
#include "host/options_table.h"
#include "host/printout/paper.h"
#include "host/working_folder.h"
#include "model/operation.h"

namespace qd {

inline constexpr int kMaxClassSetSheets = 200;
inline constexpr std::uint32_t kMaxClassSetSeed = 999999;
// --out - : the PDF goes to standard output.
inline constexpr const char* kStandardOutput = "-";

struct ClassSetOptions {
  Asked action = Asked::Run;              // --help and --version ask for those instead of a run
  Operation operation = Operation::kAdd;  // what --worksheets names
  int sheets = 1;
  bool answers = true;
  std::string out_path;  // empty: printouts/ by the naming rule; kStandardOutput: standard output
  std::optional<Paper> paper;
  std::optional<std::uint32_t> seed;                         // --seed: the same set each time
  FolderChoice folder{FolderChoice::Kind::User, {}, false};  // ~/QuizDrill unless --folder
};

// Whether the arguments ask for a class set.
bool WantsClassSet(const std::vector<std::string>& args);

// Parses the arguments after the program name; "" or a one-line usage message.
std::string ParseClassSetOptions(const std::vector<std::string>& args, ClassSetOptions& options);

// Applies one option of a class set; false when it is not one a class set handles.
bool ApplyClassSetOption(const GivenOption& given, ClassSetOptions& options, std::string& error);

}  // namespace qd
