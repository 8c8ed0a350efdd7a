// Every command-line option of quizdrill, in one table. `quizdrill --help`, the manual page
// quizdrill(6) (made at build time by tools/man_page) and the option parsers of both front ends
// read it, so they never disagree.
//
// How to add an option:
//   1. Add a row to kOptionRows in options_table.cpp: its name, the value it takes (empty for a
//      flag), the front ends that take it, a one-line help text for --help and, when one line is
//      not enough, a longer text for the manual page.
//   2. Handle it in the parser of every front end the row names: ApplyHeadlessOption in
//      host/headless/headless_options.cpp, ApplyWindowOption in host/sdl/window_options.cpp, and
//      for options of the working folder (both front ends) ApplyFolderOption in
//      host/working_folder.cpp. The test OptionsTable.EveryRowIsHandledByItsFrontEnds fails
//      until each named parser takes the option.
//      An option whose value names a file the run reads or writes: the working folder is
//      entered after the options are parsed (host/working_folder.h), so read the file while
//      parsing, as --script does, or make its path absolute in KeepPathsFromHere
//      (host/headless/headless_options.cpp), as --shot does.
//   3. Say what it does in the README's table of options when users need it there.
// SplitCommandLine does the rest for every front end: "--name VALUE" and "--name=VALUE",
// unknown options, a missing value, an option of the other front end.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qd {

// Who takes an option: the window, the headless mode, both of them, or the class-set command
// (--worksheets), which also takes the few shared options it has a use for.
enum class FrontEnds { Window, Headless, Both, Worksheets };

struct OptionRow {
  std::string_view name;     // "--scale"
  std::string_view value;    // what follows it in the usage ("N"); empty for a flag
  FrontEnds front_ends;      // who takes it
  std::string_view summary;  // one line for --help
  std::string_view details;  // more for the manual page; empty when the summary says it all
};

// The rows in the order --help and the manual page list them.
std::span<const OptionRow> OptionRows();

// The row of `name` ("--scale"), or nullptr.
const OptionRow* FindOption(std::string_view name);

bool TakesValue(const OptionRow& row);
bool TakenBy(const OptionRow& row, FrontEnds front_end);

// One option as given on the command line, checked against the table.
struct GivenOption {
  const OptionRow* row = nullptr;
  std::string value;  // empty for a flag
};

struct SplitResult {
  std::vector<GivenOption> options;  // in command-line order
  std::string error;                 // a one-line usage message, or empty
  bool ok() const { return error.empty(); }
};

// Checks `args` (the arguments after the program name) against the table for one front end
// (Window or Headless): each must be a known option of that front end, given as "--name",
// "--name VALUE" or "--name=VALUE" as its row says. "-h" is taken for --help.
SplitResult SplitCommandLine(const std::vector<std::string>& args, FrontEnds front_end);

// The text of `quizdrill --help`: usage lines, then every option with its summary.
std::string HelpText();

// The line of `quizdrill --version`: "quizdrill 1.1".
std::string VersionText();

}  // namespace qd
