/*
 * Carries out the hub's command line, from its parsing to the exit code. RunHub fills in the steps
 * of a shared front end: parsing writes the command line that the later step reads, libsodium is
 * started in the preparation, and the run opens the store and passes it to the function of the
 * command. The commands report through the streams they are given and return a kHub code. A store
 * error thrown in any of them is caught in one place, in RunHub.
 */
#include "hub/hub_commands.h"

#include <fcntl.h>
#include <pwd.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <variant>

#include "host/front_end_prologue.h"
#include "hub/csv_import.h"
#include "hub/hub_options.h"
#include "hub/hub_server.h"
#include "hub/result_row.h"
#include "hub/secrets.h"
#include "hub/store.h"
#include "hub/text_checks.h"

namespace qd::hub {
namespace {

// The least length is counted in characters and the greatest in bytes, so the two limits are
// checked against different measures.
constexpr std::size_t kMinPasswordChars = 8;
constexpr std::size_t kMaxPasswordBytes = 1024;
constexpr std::size_t kMaxTeacherChars = 40;

// A HOME that is set but empty counts as not set. The user's entry in the password database comes
// next, and the current folder is the last resort.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid())) return entry->pw_dir;
  return ".";
}

std::string Folder(const HubCommandLine& line) {
  return line.Value("--folder").value_or(HomeFolder() + "/QuizDrillHub");
}

// One line of the terminal with its echo off.
std::optional<std::string> SecretLine(const char* prompt, std::ostream& err) {
  err << prompt << std::flush;
  termios old_mode{};
  // Fails when standard input is no terminal, and then nothing has been changed that needs putting
  // back.
  if (::tcgetattr(STDIN_FILENO, &old_mode) != 0) return std::nullopt;
  termios quiet = old_mode;
  // Only the echo bit is cleared, in a copy, so the old mode can be restored exactly. TCSAFLUSH
  // also throws away what was typed before the prompt.
  quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  std::string line;
  // The result is kept and looked at only after the old mode is back, so that the echo returns
  // even when the read fails.
  const bool read = static_cast<bool>(std::getline(std::cin, line));
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &old_mode);
  // The Enter key was not echoed either, so the line is ended here.
  err << '\n';
  if (!read) return std::nullopt;
  return line;
}

// The new password: twice from the terminal, or once from `in` with --password-stdin.
std::optional<std::string> NewPassword(const HubCommandLine& line, HubStreams streams) {
  std::string password;
  if (line.Has("--password-stdin")) {
    if (!std::getline(streams.in, password)) {
      streams.err << "quizdrill-hub: no password on standard input\n";
      return std::nullopt;
    }
    // A line piped from a file with CR LF ends keeps its CR after getline; left on, it would
    // become part of the password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
  } else {
    if (!::isatty(STDIN_FILENO)) {
      streams.err << "quizdrill-hub: no terminal to ask the password on; give it on standard "
                     "input with --password-stdin\n";
      return std::nullopt;
    }
    const auto first = SecretLine("Password: ", streams.err);
    // The second prompt is skipped when the first read failed, so `second` is empty whenever
    // `first` is. That is why the test below may read *first without checking it.
    const auto second = first ? SecretLine("Password again: ", streams.err) : std::nullopt;
    if (!second || *first != *second) {
      streams.err << "quizdrill-hub: the two passwords differ; nothing was changed\n";
      return std::nullopt;
    }
    password = *first;
  }
  // Both ways of giving the password meet here. Eight letters of two bytes each pass, as 8
  // characters and 16 bytes. Text without a valid UTF-8 length counts as 0 characters and is
  // refused.
  if (Utf8Length(password).value_or(0) < kMinPasswordChars || password.size() > kMaxPasswordBytes) {
    streams.err << "quizdrill-hub: a password needs at least " << kMinPasswordChars
                << " characters (of well-formed UTF-8, at most " << kMaxPasswordBytes
                << " bytes); nothing was changed\n";
    return std::nullopt;
  }
  return password;
}

// Looks the name up before asking for a password, so that nobody types one twice for a name
// already taken. The name is stored trimmed.
int TeacherAdd(Store& store, const HubCommandLine& line, HubStreams streams) {
  if (auto problem = NameProblem(line.argument, kMaxTeacherChars)) {
    streams.err << "quizdrill-hub: the name \"" << line.argument << "\" " << *problem << '\n';
    return kHubUsage;
  }
  const std::string name(Trimmed(line.argument));
  if (store.FindTeacher(name)) {
    streams.err << "quizdrill-hub: there is a teacher " << name
                << " already; teacher passwd changes the password\n";
    return kHubFailed;
  }
  const std::optional<std::string> password = NewPassword(line, streams);
  if (!password) return kHubFailed;
  // The name can be taken by another process while the password is being typed, so the result of
  // the insert is checked although the lookup found nobody.
  if (!store.AddTeacher(name, HashPassword(*password))) {
    streams.err << "quizdrill-hub: there is a teacher " << name << " already\n";
    return kHubFailed;
  }
  streams.out << "added teacher " << name << '\n';
  return kHubOk;
}

// Checks for the teacher before the prompt, and again through SetPassword's result, as the teacher
// may be removed while the password is typed.
int TeacherPasswd(Store& store, const HubCommandLine& line, HubStreams streams) {
  if (!store.FindTeacher(line.argument)) {
    streams.err << "quizdrill-hub: there is no teacher " << line.argument
                << " (teacher list shows them)\n";
    return kHubFailed;
  }
  const std::optional<std::string> password = NewPassword(line, streams);
  if (!password) return kHubFailed;
  if (!store.SetPassword(line.argument, HashPassword(*password))) {
    streams.err << "quizdrill-hub: there is no teacher " << line.argument << '\n';
    return kHubFailed;
  }
  streams.out << "changed the password of " << line.argument << "; their sessions have ended\n";
  return kHubOk;
}

int TeacherList(Store& store, HubStreams streams) {
  for (const std::string& name : store.TeacherNames()) streams.out << name << '\n';
  return kHubOk;
}

// Needs no lookup first: the result of the removal itself tells whether there was such a teacher.
int TeacherRemove(Store& store, const HubCommandLine& line, HubStreams streams) {
  if (!store.RemoveTeacher(line.argument)) {
    streams.err << "quizdrill-hub: there is no teacher " << line.argument
                << " (teacher list shows them)\n";
    return kHubFailed;
  }
  streams.out << "removed teacher " << line.argument
              << "; their classes and results stay (export --class CODE)\n";
  return kHubOk;
}

// Pushes the folder entry of a file just renamed into it to the disk.
void SyncFolderOf(const std::string& path) {
  // The slash is kept in the folder's name, so "/hub.db" gives "/" and not an empty path. A name
  // with no slash lies in the current folder.
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // This is a best effort: a folder that cannot be opened is passed over, and the backup still
  // counts as made.
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Writes to a .partial file beside the target and renames it once complete, so an earlier backup
// of that name stays whole until the new one replaces it. Both names are in one folder, which
// keeps the rename within one file system.
int Backup(Store& store, const HubCommandLine& line, HubStreams streams) {
  if (line.Has("--database")) {
    streams.err << "quizdrill-hub: backup copies the SQLite database hub.db; back a PostgreSQL "
                   "database up with pg_dump\n";
    return kHubFailed;
  }
  const std::string partial = line.argument + ".partial";
  // Clears away what an interrupted run may have left; the result is ignored because usually there
  // is no such file.
  std::remove(partial.c_str());
  store.Backup(partial);
  if (std::rename(partial.c_str(), line.argument.c_str()) != 0) {
    std::remove(partial.c_str());
    streams.err << "quizdrill-hub: cannot put the backup at " << line.argument << '\n';
    return kHubFailed;
  }
  // Comes after the rename, since it is the new folder entry that must reach the disk; without it
  // a power cut could undo the rename.
  SyncFolderOf(line.argument);
  streams.out << "backed up to " << line.argument << '\n';
  return kHubOk;
}

// Builds the whole file in memory, page by page. The header is written first, so a class with no
// rows still gives a valid file.
std::string ExportCsv(Store& store, const ClassInfo& info) {
  std::string csv = CsvHeader();
  const std::unique_ptr<ResultReader> reader =
      store.ReadClassResults(info.id, {}, RowParts::kFields);
  const ResultReader::Each write = [&csv](const RowView& row) { AppendCsvLine(csv, row); };
  // The body is empty because the callback appends each row while NextPage runs; the loop goes on
  // until it returns false.
  while (reader->NextPage(write)) {
  }
  return csv;
}

// The class of --class, or nothing when it is said that there is none.
std::optional<ClassInfo> ClassOfCode(Store& store, const HubCommandLine& line, HubStreams streams) {
  // The option is read without a check, so a command that calls this must have been parsed with
  // --class.
  std::string code = *line.Value("--class");
  // Codes are looked up in capitals, so "ab3" finds AB3. Only a to z are changed, whatever the
  // locale.
  for (char& c : code) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  std::optional<ClassInfo> info = store.FindClassByCode(code);
  if (!info) streams.err << "quizdrill-hub: no class has the code " << code << '\n';
  return info;
}

int Export(Store& store, const HubCommandLine& line, HubStreams streams) {
  const std::optional<ClassInfo> info = ClassOfCode(store, line, streams);
  if (!info) return kHubFailed;
  const std::string csv = ExportCsv(store, *info);
  const std::optional<std::string> out = line.Value("--out");
  if (!out) {
    // The flush comes before the state of the stream is read, so that a write that fails late, on
    // a full disk for example, still gives a failing exit code.
    streams.out << csv << std::flush;
    return streams.out ? kHubOk : kHubFailed;
  }
  const std::string partial = *out + ".partial";
  std::ofstream file(partial, std::ios::binary | std::ios::trunc);
  file << csv;
  // Closing writes out what is still buffered and marks the stream failed if that goes wrong, so
  // it must come before the test and the rename.
  file.close();
  if (!file || std::rename(partial.c_str(), out->c_str()) != 0) {
    std::remove(partial.c_str());
    streams.err << "quizdrill-hub: cannot write " << *out << '\n';
    return kHubFailed;
  }
  return kHubOk;
}

// Rows left out do not make the command fail: it lists each with its reason and returns kHubOk.
int Import(Store& store, const HubCommandLine& line, HubStreams streams) {
  const std::optional<ClassInfo> info = ClassOfCode(store, line, streams);
  if (!info) return kHubFailed;
  // Binary mode hands the bytes over unchanged, which leaves the line ends to CsvRecords.
  std::ifstream file(line.argument, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  if (!file) {
    streams.err << "quizdrill-hub: cannot read " << line.argument << '\n';
    return kHubFailed;
  }
  const ImportOutcome outcome = ImportResults(store, info->id, text.str());
  streams.out << line.argument << ": " << outcome.stored << " rows stored in " << info->name << ", "
              << outcome.already << " already there";
  if (!outcome.skipped.empty()) streams.out << ", " << outcome.skipped.size() << " left out:";
  streams.out << '\n';
  for (const std::string& skipped : outcome.skipped) streams.out << "  " << skipped << '\n';
  return kHubOk;
}

int Serve(Store& store, const HubCommandLine& line, const std::string& program_path,
          HubStreams streams) {
  ServeSettings settings;
  settings.listen = line.Value("--listen").value_or(settings.listen);
  if (const auto port = line.Value("--port")) {
    char* end = nullptr;
    const long number = std::strtol(port->c_str(), &end, 10);
    // strtol stops at the first character that is no digit, so "80a" leaves `end` on the a and is
    // refused. An empty value needs its own test, as there `end` is already at the terminator. A
    // number too large for a long comes back as the largest one and fails the range.
    if (port->empty() || *end != '\0' || number < 0 || number > 65535) {
      streams.err << "quizdrill-hub: --port takes a number from 0 to 65535, not \"" << *port
                  << "\"\n";
      return kHubUsage;
    }
    settings.port = static_cast<int>(number);
  }
  // The argument of value_or is worked out in either case, so the search for the web folder runs
  // even when --web is given.
  settings.web_dir = line.Value("--web").value_or(FindWebFolder(program_path));
  settings.tls_cert = line.Value("--tls-cert").value_or("");
  settings.tls_key = line.Value("--tls-key").value_or("");
  settings.trusted_proxy = line.Value("--trusted-proxy").value_or("");
  // The full name picks the Serve of qd::hub itself and not this function of the same name in the
  // unnamed namespace.
  return qd::hub::Serve(store, settings, streams.out, streams.err);
}

int RunCommand(Store& store, const HubCommandLine& line, const std::string& program_path,
               HubStreams streams) {
  // Has no default label, so that a compiler can warn of a command without a case; the return
  // after the switch is for a value that matches none.
  switch (line.command) {
    case kServe:
      return Serve(store, line, program_path, streams);
    case kTeacherAdd:
      return TeacherAdd(store, line, streams);
    case kTeacherPasswd:
      return TeacherPasswd(store, line, streams);
    case kTeacherList:
      return TeacherList(store, streams);
    case kTeacherRemove:
      return TeacherRemove(store, line, streams);
    case kBackup:
      return Backup(store, line, streams);
    case kExport:
      return Export(store, line, streams);
    case kImport:
      return Import(store, line, streams);
  }
  return kHubUsage;
}

}  // namespace

int RunHub(const std::vector<std::string>& args, const std::string& program_path,
           HubStreams streams) {
  // The steps below hold this variable by reference, so it must outlive the call to RunFrontEnd at
  // the end, as it does here.
  HubCommandLine line;
  FrontEndSteps steps;
  steps.name = "quizdrill-hub";
  steps.parse = [&](std::string& error) {
    auto parsed = ParseHubCommandLine(args);
    if (auto* message = std::get_if<std::string>(&parsed)) {
      // A parse error travels in `error`; the Asked value returned with it is only there because
      // one must be returned.
      error = *message;
      return Asked::Run;
    }
    line = std::get<HubCommandLine>(parsed);
    // Help wins when both help and version are asked for.
    return line.help ? Asked::Help : line.version ? Asked::Version : Asked::Run;
  };
  steps.help = HubHelpText;
  steps.version = HubVersionText;
  steps.prepare = [&] {
    if (StartSecrets()) return true;
    streams.err << "quizdrill-hub: libsodium cannot start (no source of random numbers)\n";
    return false;
  };
  steps.run = [&] {
    try {
      // The store belongs to this step and is closed when it ends, whether the command returns or
      // throws.
      std::unique_ptr<Store> store = OpenStore(Folder(line), line.Value("--database").value_or(""));
      return RunCommand(*store, line, program_path, streams);
    } catch (const StoreError& error) {
      // Turns the store's own error type into the one named by the front end, for a failure to
      // open as well as one in the middle of a command.
      throw CannotRun(error.what());
    }
  };
  return RunFrontEnd(steps, streams.out, streams.err);
}

}  // namespace qd::hub
