// Every command and option of quizdrill-hub, in one table. `quizdrill-hub --help`, the manual
// page quizdrill-hub(8) (tools/man_page) and the command line's parser read it, so they never
// disagree. To add an option: a row in kOptionRows (hub_options.cpp), then its use in
// hub_commands.cpp.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qd::hub {

// The commands, as bits so that a row can name the commands that take it.
enum Command : unsigned {
  kServe = 1,
  kTeacherAdd = 2,
  kTeacherPasswd = 4,
  kTeacherList = 8,
  kTeacherRemove = 16,
  kBackup = 32,
  kExport = 64,
  kImport = 128,
};
inline constexpr unsigned kEveryCommand = 255;

struct CommandRow {
  Command command;
  std::string_view words;     // "teacher add"
  std::string_view argument;  // what follows the words ("NAME"); empty for none
  std::string_view summary;
};

struct HubOptionRow {
  std::string_view name;   // "--port"
  std::string_view value;  // "N"; empty for a flag
  unsigned commands;       // the commands that take it
  std::string_view summary;
  std::string_view details;  // more for the manual page; empty when the summary says it all
};

std::span<const CommandRow> CommandRows();
std::span<const HubOptionRow> HubOptionRows();

struct HubCommandLine {
  bool help = false;
  bool version = false;
  Command command = kServe;
  std::string argument;                                              // the command's NAME or FILE
  std::vector<std::pair<const HubOptionRow*, std::string>> options;  // in order
  // The value of the last `name` given, or nothing.
  std::optional<std::string> Value(std::string_view name) const;
  bool Has(std::string_view name) const { return Value(name).has_value(); }
};

// `args` (after the program's name) checked against the tables: the command line, or a one-line
// usage message.
std::variant<HubCommandLine, std::string> ParseHubCommandLine(const std::vector<std::string>& args);

std::string HubHelpText();
std::string HubVersionText();  // "quizdrill-hub 1.1"

}  // namespace qd::hub
