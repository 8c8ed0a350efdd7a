#include "hub/hub_options.h"

#include <array>
#include <variant>

namespace qd::hub {
namespace {

constexpr unsigned kTeacherWithPassword = kTeacherAdd | kTeacherPasswd;

constexpr std::array kCommandRows{
    CommandRow{kServe, "serve", "",
               "serve the class hub: the API for pupils' programs and teachers' pages, and the "
               "browser build"},
    CommandRow{kTeacherAdd, "teacher add", "NAME",
               "add a teacher; the password is asked twice (or read once with "
               "--password-stdin)"},
    CommandRow{kTeacherPasswd, "teacher passwd", "NAME",
               "give a teacher a new password; their sessions end"},
    CommandRow{kTeacherList, "teacher list", "", "list the teachers"},
    CommandRow{kTeacherRemove, "teacher remove", "NAME",
               "remove a teacher; their classes and results stay in the database"},
    CommandRow{kBackup, "backup", "FILE",
               "copy the whole SQLite database to FILE, safely while the hub serves"},
    CommandRow{kExport, "export", "",
               "write a class's results as CSV: the columns of RESULTS.CSV and class"},
    CommandRow{kImport, "import", "FILE",
               "take a program's RESULTS.CSV into a class, each row once however often it is "
               "imported, pupils by their names"},
};

constexpr std::array kOptionRows{
    HubOptionRow{"--folder", "DIR", kEveryCommand,
                 "the hub's folder, holding its database hub.db (default ~/QuizDrillHub, made "
                 "when missing)",
                 ""},
    HubOptionRow{"--database", "URL", kEveryCommand,
                 "a PostgreSQL database postgresql://... instead of hub.db",
                 "Keeps everything in the PostgreSQL database of URL "
                 "(postgresql://USER@HOST/NAME, or postgresql:///NAME?host=/run/postgresql for a "
                 "Unix socket) instead of hub.db, so that several hubs behind one load balancer "
                 "share it. The schema is made or brought up to date at start."},
    HubOptionRow{"--port", "N", kServe, "the TCP port to serve on (default 8080; 0 any free one)",
                 ""},
    HubOptionRow{"--listen", "ADDR", kServe,
                 "the address to serve on (default 127.0.0.1, this machine only; 0.0.0.0 every "
                 "network)",
                 "The address to serve on. The default, 127.0.0.1, serves this machine only; "
                 "0.0.0.0 serves every network of the machine, and the hub then says on start "
                 "the addresses pupils type."},
    HubOptionRow{"--web", "DIR", kServe,
                 "the browser build to serve (default the installed one, or build/web)", ""},
    HubOptionRow{"--tls-cert", "FILE", kServe,
                 "serve HTTPS with this PEM certificate (and --tls-key)", ""},
    HubOptionRow{"--tls-key", "FILE", kServe, "the PEM private key of --tls-cert", ""},
    HubOptionRow{"--trusted-proxy", "ADDR", kServe,
                 "believe X-Forwarded-For and X-Forwarded-Proto from this reverse proxy only",
                 "The address of a reverse proxy (such as nginx on the same machine, 127.0.0.1) "
                 "in front of the hub. Only requests from it have their X-Forwarded-For (the "
                 "client's address, for the login limit) and X-Forwarded-Proto (https: the "
                 "session cookie is Secure) believed."},
    HubOptionRow{"--password-stdin", "", kTeacherWithPassword,
                 "read the password once from standard input instead of the terminal", ""},
    HubOptionRow{"--class", "CODE", kExport | kImport,
                 "the join code of the class to export, or to import into", ""},
    HubOptionRow{"--out", "FILE", kExport, "write the CSV to FILE instead of standard output", ""},
    HubOptionRow{"--help", "", kEveryCommand, "this text", ""},
    HubOptionRow{"--version", "", kEveryCommand, "the version", ""},
};

constexpr std::size_t kHelpColumn = 26;

const HubOptionRow* FindRow(std::string_view name) {
  for (const HubOptionRow& row : kOptionRows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// Takes the command's words from the front of `words`; false when they name no command.
bool TakeCommand(std::vector<std::string>& words, HubCommandLine& line) {
  for (const CommandRow& row : kCommandRows) {
    const bool two = row.words.find(' ') != std::string_view::npos;
    const std::string given = words.empty()              ? std::string()
                              : two && words.size() >= 2 ? words[0] + " " + words[1]
                                                         : words[0];
    if (given != row.words) continue;
    line.command = row.command;
    words.erase(words.begin(), words.begin() + (two ? 2 : 1));
    return true;
  }
  return false;
}

const CommandRow& RowOf(Command command) {
  for (const CommandRow& row : kCommandRows) {
    if (row.command == command) return row;
  }
  return kCommandRows[0];
}

std::string CheckArguments(std::vector<std::string>& words, HubCommandLine& line) {
  const CommandRow& row = RowOf(line.command);
  const std::string what = std::string(row.words);
  if (!row.argument.empty()) {
    if (words.empty()) return what + " needs " + std::string(row.argument);
    line.argument = words.front();
    words.erase(words.begin());
  }
  if (!words.empty()) return "unexpected \"" + words.front() + "\" after " + what + " (see --help)";
  if ((line.command == kExport || line.command == kImport) && !line.Has("--class")) {
    return what + " needs --class CODE";
  }
  for (const auto& [option, value] : line.options) {
    if (!(option->commands & line.command)) {
      return std::string(option->name) + " does not go with " + what;
    }
  }
  return {};
}

// One option at args[i] ("--name", "--name VALUE" or "--name=VALUE"); "" or the message.
std::string TakeOption(const std::vector<std::string>& args, std::size_t& i, HubCommandLine& line) {
  const std::string& arg = args[i];
  const std::size_t equals = arg.find('=');
  const HubOptionRow* row = FindRow(arg == "-h" ? "--help" : arg.substr(0, equals));
  if (!row) return "unknown option \"" + arg + "\" (see --help)";
  std::string value;
  if (equals != std::string::npos) {
    if (row->value.empty()) return std::string(row->name) + " takes no value";
    value = arg.substr(equals + 1);
  } else if (!row->value.empty()) {
    if (i + 1 >= args.size()) return std::string(row->name) + " needs a value";
    value = args[++i];
  }
  line.options.emplace_back(row, value);
  return {};
}

void AppendWrapped(std::string& out, std::string_view text, std::size_t column) {
  constexpr std::size_t kWidth = 80;
  while (!text.empty()) {
    std::size_t cut = text.size();
    if (cut > kWidth - column) {
      cut = text.rfind(' ', kWidth - column);
      if (cut == std::string_view::npos || cut == 0) cut = kWidth - column;
    }
    out += std::string(text.substr(0, cut)) + "\n";
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (!text.empty()) out += std::string(kHelpColumn, ' ');
    column = kHelpColumn;
  }
}

void AppendEntry(std::string& out, std::string left, std::string_view summary) {
  left = "  " + left;
  left += left.size() + 1 < kHelpColumn ? std::string(kHelpColumn - left.size(), ' ') : " ";
  out += left;
  AppendWrapped(out, summary, left.size());
}

}  // namespace

std::span<const CommandRow> CommandRows() { return kCommandRows; }
std::span<const HubOptionRow> HubOptionRows() { return kOptionRows; }

std::optional<std::string> HubCommandLine::Value(std::string_view name) const {
  std::optional<std::string> value;
  for (const auto& [option, given] : options) {
    if (option->name == name) value = given;
  }
  return value;
}

std::variant<HubCommandLine, std::string> ParseHubCommandLine(
    const std::vector<std::string>& args) {
  HubCommandLine line;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].rfind("-", 0) != 0 || args[i] == "-") {
      words.push_back(args[i]);
      continue;
    }
    if (std::string message = TakeOption(args, i, line); !message.empty()) return message;
  }
  line.help = line.Has("--help");
  line.version = line.Has("--version");
  if (line.help || line.version) return line;
  if (words.empty())
    return std::string("a command is needed: serve, teacher, backup or export (see --help)");
  if (!TakeCommand(words, line)) return "unknown command \"" + words.front() + "\" (see --help)";
  if (std::string message = CheckArguments(words, line); !message.empty()) return message;
  return line;
}

std::string HubHelpText() {
  std::string text =
      "usage: quizdrill-hub COMMAND [ARGUMENT] [OPTION]...\n"
      "The class hub of QUIZ DRILL: pupils' programs send their results to it, and\n"
      "teachers read their classes' results from it.\n\nCommands:\n";
  for (const CommandRow& row : kCommandRows) {
    std::string left(row.words);
    if (!row.argument.empty()) left += " " + std::string(row.argument);
    AppendEntry(text, left, row.summary);
  }
  text += "\nOptions:\n";
  for (const HubOptionRow& row : kOptionRows) {
    std::string left(row.name);
    if (!row.value.empty()) left += " " + std::string(row.value);
    AppendEntry(text, left, row.summary);
  }
  return text;
}

std::string HubVersionText() { return "quizdrill-hub " QD_VERSION; }

}  // namespace qd::hub
