#include "support/fault_sweep.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "errors/error_handling.h"
#include "support/drill_fixture.h"
#include "support/headless_session.h"
#include "support/stored_files.h"

namespace qd::test {
namespace {

// --- The error screens as the program's rules describe them ---------------------------------

const std::map<int, std::string>& StatusMessages() {
  static const std::map<int, std::string> messages = {
      {25, " PRINTER NOT READY "},  {27, " PRINTER NOT READY "}, {70, " DISK PROTECTED "},
      {71, " DISK NOT READY "},     {72, " DISK MEDIA ERROR "},  {61, " DISK IS FULL "},
      {64, " BAD FILE NAME "},      {76, " PATH NOT FOUND "},    {53, " FILE NOT FOUND "},
      {68, " DEVICE UNAVAILABLE "}, {99, " HELP FILE EMPTY "}};
  return messages;
}

const std::map<int, std::string>& DrillLineMessages() {
  static const std::map<int, std::string> messages = {
      {25, "PRINTER NOT READY "}, {27, "PRINTER NOT READY "}, {70, "DISK PROTECTED    "},
      {71, "DISK NOT READY    "}, {72, "DISK MEDIA ERROR  "}, {61, "DISK IS FULL      "},
      {68, "DEVICE UNAVAILABLE"}};
  return messages;
}

struct ProfileRules {
  int row = 0;  // 25, 2, or 0 for the quiet profile
  std::set<int> named;
  std::set<int> silent;
};

ProfileRules RulesOf(ErrorProfile profile) {
  switch (profile) {
    case ErrorProfile::Drill:
    case ErrorProfile::PrintGraphic:
      return {2, {25, 27, 68}, {}};
    case ErrorProfile::SetupGraphic:
      return {2, {70, 71, 72, 61, 68}, {53, 64, 76}};
    case ErrorProfile::SetupText:
      return {25, {70, 71, 72, 61, 64, 76, 68}, {53}};
    case ErrorProfile::MenuHelp:
      return {25, {70, 71, 72, 61, 64, 76, 53, 68, 99}, {}};
    case ErrorProfile::Options:
      return {25, {68}, {}};
    case ErrorProfile::PrintText:
      return {25, {25, 27, 70, 71, 72, 61, 64, 76, 53, 68}, {}};
    case ErrorProfile::Quiet:
      return {0, {}, {}};
  }
  return {};
}

std::string NumberForm(int n) { return " " + std::to_string(n) + " "; }

// The status line's colours: light grey on blue, but `red` cells from `first` (1-based) in
// light grey on red.
std::string StatusColours(int first, size_t red) {
  std::string colours;
  for (int column = 1; column <= 80; ++column) {
    const bool in_red = column >= first && column < first + static_cast<int>(red);
    colours += in_red ? "74" : "71";
  }
  return colours;
}

ExpectedErrorScreen StatusLine(int error, bool repeatable) {
  ExpectedErrorScreen screen{repeatable ? Response::Repeatable : Response::EscOnly, 25, 1, {}, {}};
  const std::string lead = "   <Esc> - exit ";
  if (repeatable) {
    const std::string& message = StatusMessages().at(error);
    screen.text = lead + "  " + message + "   correct problem - any key to continue" +
                  std::string(22 - message.size(), ' ');
    screen.colours = StatusColours(19, message.size());
    return screen;
  }
  const std::string message =
      error == 99 ? StatusMessages().at(99) : " AN UNANTICIPATED ERROR HAS OCCURRED ";
  const std::string number = NumberForm(error);
  screen.text = lead + std::string(5, ' ') + message + " #" + number +
                std::string(19 - (number.size() - 1), ' ');
  screen.colours = StatusColours(22, message.size() + 2 + number.size());
  return screen;
}

ExpectedErrorScreen DrillLine(int error, bool named) {
  ExpectedErrorScreen screen{Response::EscOnly, 2, 15, {}, {}};
  screen.text = named ? DrillLineMessages().at(error) + "    <Esc>-to continue"
                      : "UNANTICIPATED ERROR HAS OCCURRED #" + NumberForm(error);
  return screen;
}

// --- One run ---------------------------------------------------------------------------------

// Ends the whole test program when a run does not end in time: a hang is a failure too.
class Watchdog {
 public:
  Watchdog(std::string what, std::chrono::seconds limit) : what_(std::move(what)) {
    thread_ = std::thread([this, limit] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
        std::fprintf(stderr, "HANG: the run did not end within %lld s: %s\n",
                     static_cast<long long>(limit.count()), what_.c_str());
        std::fflush(stderr);
        std::_Exit(3);
      }
    });
  }
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::string what_;
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread thread_;
};

// Every operation puts its own profile in force as its first step: a run starts with another
// profile of the same group in force, as an earlier screen may have left it.
void LeaveAnotherProfileInForce(Context& ctx, ErrorProfile profile) {
  ErrorProfile other = profile;
  switch (profile) {
    case ErrorProfile::SetupText:
      other = ErrorProfile::SetupGraphic;
      break;
    case ErrorProfile::SetupGraphic:
      other = ErrorProfile::SetupText;
      break;
    case ErrorProfile::PrintText:
      other = ErrorProfile::Quiet;
      break;
    case ErrorProfile::PrintGraphic:
    case ErrorProfile::Quiet:
      other = ErrorProfile::PrintText;
      break;
    case ErrorProfile::Drill:
    case ErrorProfile::MenuHelp:
    case ErrorProfile::Options:
      break;  // the only profile of its group
  }
  PutInForce(ctx, other);
}

constexpr const char* kDumpName = "sweep-fault.txt";
constexpr const char* kColourDumpName = "sweep-fault-colours.txt";
constexpr const char* kWorkDoneDumpName = "sweep-done.txt";  // the wait that ends the work
constexpr const char* kAfterAnswerDumpName = "sweep-after-answer.txt";  // the wait after Esc
constexpr const char* kAfterKeyDumpName = "sweep-after-key.txt";  // after a key that only Esc beats
constexpr std::chrono::seconds kRunLimit{120};

struct RunResult {
  bool returned = false;  // the routine returned before the script ran out
  std::string thrown;     // what escaped the routine, if anything did
  long operations = 0;    // of the swept device
  long faults = 0;        // operations the armed fault made fail
  std::map<std::string, std::optional<std::string>> files;  // nullopt: absent
  std::string printer;
  std::string fault_row;      // the row of the error screen in the dump, if there was a dump
  std::string after_key_row;  // the same row once a key other than Esc was pressed
  std::string fault_colours;  // the error row's line of the attribute dump
  std::optional<std::string> after_answer_row;  // the row at the wait after Esc, if any
  std::string work_done;  // rows 1-24 at the wait that ended the work, if dumped
  std::string dump;       // the whole dump, for messages
  bool dumped = false;
  std::string outside_fault;  // "" unless a planted link was written through
};

constexpr const char* kOutsideBytes = "the user's own file";

void PlantLinks(const HeadlessSession& s, const std::vector<std::string>& links) {
  if (links.empty()) return;
  std::filesystem::create_directories((s.dir() / kOutsideFile).parent_path());
  s.WriteFile(kOutsideFile, kOutsideBytes);
  for (const std::string& link : links) {
    std::filesystem::create_symlink(std::filesystem::path(kOutsideFile), s.dir() / link);
  }
}

// "" when the file the links lead to is as it was.
std::string OutsideFault(const HeadlessSession& s, const std::vector<std::string>& links) {
  if (links.empty() || s.ReadFile(kOutsideFile) == kOutsideBytes) return {};
  return "a save wrote through a planted link into the file it leads to";
}

RunResult RunOnce(const SweepScreen& screen, const std::string& script, int row, int column,
                  size_t length) {
  RunResult result;
  HeadlessSession s(script);
  for (const auto& [name, bytes] : screen.files) s.WriteFile(name, bytes);
  PlantLinks(s, screen.links);
  {
    Watchdog dog(screen.name + " | " + script, kRunLimit);
    try {
      result.returned = s.Run([&](Context& ctx) {
        ctx.console.WaitKey();
        LeaveAnotherProfileInForce(ctx, screen.profile);
        screen.routine(ctx);
      });
    } catch (const std::exception& e) {
      result.thrown = e.what();
    } catch (...) {
      result.thrown = "an exception of unknown type";
    }
  }
  result.outside_fault = OutsideFault(s, screen.links);
  result.operations = s.host().Operations(screen.device);
  result.faults = s.host().InjectedFaults(screen.device);
  for (const std::string& name : screen.checked) {
    if (s.FileExists(name)) {
      result.files[name] = s.ReadFile(name);
    } else {
      result.files[name] = std::nullopt;
    }
  }
  result.printer = screen.printer_view ? screen.printer_view(s.PrinterBytes()) : s.PrinterBytes();
  for (int r = 1; r < kTextRows; ++r) {
    if (s.FileExists(kWorkDoneDumpName))
      result.work_done += DumpRow(s, kWorkDoneDumpName, r) + "\n";
  }
  if (row > 0 && s.FileExists(kColourDumpName)) {
    const std::string colours = s.ReadFile(kColourDumpName);
    size_t start = 0;
    for (int r = 1; r < row && start != std::string::npos; ++r) {
      start = colours.find('\n', start);
      if (start != std::string::npos) ++start;
    }
    if (start != std::string::npos) result.fault_colours = colours.substr(start, 160);
  }
  result.dumped = s.FileExists(kDumpName);
  if (result.dumped) {
    result.dump = s.ReadFile(kDumpName);
    if (row > 0) result.fault_row = DumpText(s, kDumpName, row, column, static_cast<int>(length));
  }
  if (row > 0 && s.FileExists(kAfterAnswerDumpName)) {
    result.after_answer_row =
        DumpText(s, kAfterAnswerDumpName, row, column, static_cast<int>(length));
  }
  if (row > 0) {
    result.after_key_row = DumpText(s, kAfterKeyDumpName, row, column, static_cast<int>(length));
  }
  return result;
}

std::string Join(std::initializer_list<std::string> parts) {
  std::string script;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!script.empty()) script += ' ';
    script += part;
  }
  return script;
}

std::string FaultToken(Device device, int error, long k) {
  return std::string(device == Device::Disk ? "<disk-fault " : "<printer-fault ") +
         std::to_string(error) + " " + std::to_string(k) + ">";
}

std::string OkToken(Device device) { return device == Device::Disk ? "<disk-ok>" : "<printer-ok>"; }

// A file's content for a message: control characters escaped, long contents cut.
std::string Shown(const std::optional<std::string>& bytes) {
  if (!bytes) return "(no file)";
  constexpr size_t kShownBytes = 120;
  std::string shown = "\"";
  for (char c : bytes->substr(0, kShownBytes)) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else {
      shown += c;
    }
  }
  shown += "\"";
  if (bytes->size() > kShownBytes) shown += "... (" + std::to_string(bytes->size()) + " bytes)";
  return shown;
}

// The ways an error screen is answered: Esc; a key that asks for a repeat once the fault has
// been cleared; on a repeatable screen also a repeat while the fault is still there (the screen
// must come back), then Esc; where only Esc is taken, another key first (the screen must stay).
struct Answer {
  std::string name;
  std::string keys;
  bool fault_cleared_first = true;  // false: the fault is cleared only after these keys
  bool screen_again = false;        // the error row must stand again after the first key
};

// The answer's keys at step k: "@other" is the key other than Esc, a letter at odd steps and an
// arrow key at even ones (NUL and a scan code: the scan code must not reach the screen after).
std::string KeysAt(const Answer& answer, long k) {
  std::string keys = answer.keys;
  const size_t at = keys.find("@other");
  if (at != std::string::npos) keys.replace(at, 6, k % 2 ? "x" : "<Down>");
  return keys;
}

std::string AfterKeyDump() { return std::string("<text ") + kAfterKeyDumpName + ">"; }
std::string AfterAnswerDump() { return std::string("<text ") + kAfterAnswerDumpName + ">"; }

std::vector<Answer> AnswersFor(Response response) {
  switch (response) {
    case Response::Repeatable:
      return {{"Esc", "<Esc> " + AfterAnswerDump(), true, false},
              {"repeat", std::string("@other <text ") + kWorkDoneDumpName + ">", true, false},
              {"repeat while it still fails, then Esc", "@other " + AfterKeyDump() + " <Esc>",
               false, true}};
    case Response::EscOnly:
      return {{"Esc", "<Esc> " + AfterAnswerDump(), true, false},
              {"other key, then Esc", "@other " + AfterKeyDump() + " <Esc> " + AfterAnswerDump(),
               true, true}};
    case Response::Silent:
    case Response::Quiet:
      return {{"no screen", "", true, false}};
  }
  return {};
}

bool ShowsAnErrorScreen(const std::string& dump) {
  for (const char* text : {"<Esc>-to continue", "correct problem - any key", "UNANTICIPATED"}) {
    if (dump.find(text) != std::string::npos) return true;
  }
  return false;
}

struct Baseline {
  std::map<std::string, std::optional<std::string>> old_files, new_files;
  std::string printer;
  std::string work_done;
};

// Checks that every checked file is whole, and either as it was or as the fault-free run left
// it (`exact_new`: only as the fault-free run left it). "" when all is well.
std::string FilesFault(const SweepScreen& screen, const Baseline& base, const RunResult& run,
                       bool exact_new) {
  for (const std::string& name : screen.checked) {
    const std::optional<std::string>& now = run.files.at(name);
    const bool is_new = now == base.new_files.at(name);
    // Opening a missing file for appending makes it exist, empty: that is still no content.
    const bool is_old =
        now == base.old_files.at(name) || (!base.old_files.at(name) && now && now->empty());
    if (exact_new && !is_new) {
      return name + " should hold what the fault-free run wrote, " +
             Shown(base.new_files.at(name)) + ", but holds " + Shown(now);
    }
    if (!is_new && !is_old) {
      return name + " holds neither its old content " + Shown(base.old_files.at(name)) +
             " nor its new one " + Shown(base.new_files.at(name)) + " but " + Shown(now);
    }
    // A file the screen did not touch may be of an older or hand-made form: only what the
    // program wrote must be whole.
    if (now && !is_old) {
      if (FileValidator valid = ValidatorFor(name)) {
        const std::string fault = valid(*now);
        if (!fault.empty()) return name + " is not whole: " + fault;
      }
    }
  }
  return "";
}

// What is wrong with the screens of a run whose fault was reached; "" when nothing is.
std::string ScreenFault(const ExpectedErrorScreen& expected, const Answer& answer,
                        const RunResult& run) {
  if (!run.thrown.empty()) return "the program failed: " + run.thrown;
  if (!run.returned) return "the screen still waited for a key after the script's last key (stuck)";
  if (run.faults == 0) {
    return "the fault was never reached: the work's steps are not the same every run";
  }
  if (expected.row > 0 && run.fault_row != expected.text) {
    return "the error screen shows \"" + run.fault_row + "\" where \"" + expected.text +
           "\" belongs (row " + std::to_string(expected.row) + ")\n" + run.dump;
  }
  if (!expected.colours.empty() && run.fault_colours != expected.colours) {
    return "the error row's colours are\n" + run.fault_colours + "\nwhere they should be\n" +
           expected.colours + "\n(pairs of foreground and background per column)";
  }
  if (answer.screen_again && run.after_key_row != expected.text) {
    return std::string(expected.response == Response::EscOnly
                           ? "a key other than Esc left the error screen, which only Esc may leave"
                           : "a repeat of a step that failed again did not show its error again") +
           ": the row shows \"" + run.after_key_row + "\"";
  }
  if (run.after_answer_row && *run.after_answer_row == expected.text) {
    return "the screen went on after Esc but left the error row standing while it waits for its "
           "own keys";
  }
  if (expected.row == 0 && ShowsAnErrorScreen(run.dump)) {
    return "an error screen was shown where the profile shows none\n" + run.dump;
  }
  return "";
}

// What is wrong with the files, the printer and the screen a faulted run left; "" when
// nothing is. `repeated`: the failed step was repeated, so the run must end as the fault-free
// one did.
std::string OutcomeFault(const SweepScreen& screen, const Baseline& base, bool repeated,
                         const RunResult& run) {
  if (std::string files = FilesFault(screen, base, run, repeated); !files.empty()) return files;
  if (repeated && run.work_done != base.work_done) {
    return "after the repeat the screen where the work ends shows\n" + run.work_done +
           "instead of what the fault-free run showed\n" + base.work_done;
  }
  if (screen.device != Device::Printer) return "";
  if (repeated && run.printer != base.printer) {
    return "after the repeat the printer got\n" + run.printer +
           "\ninstead of what the fault-free run printed\n" + base.printer;
  }
  if (!repeated && base.printer.compare(0, run.printer.size(), run.printer) != 0) {
    return "after giving up the printer got more than a part of the fault-free print:\n" +
           run.printer;
  }
  if (!repeated && run.printer.size() >= base.printer.size()) {
    return "after giving up the whole print still came out, as if the step had worked";
  }
  return "";
}

}  // namespace

ExpectedErrorScreen ExpectedScreen(ErrorProfile profile, int error) {
  const ProfileRules rules = RulesOf(profile);
  if (rules.row == 0) return {Response::Quiet, 0, 1, {}, {}};
  if (rules.silent.count(error)) return {Response::Silent, 0, 1, {}, {}};
  const bool named = rules.named.count(error) > 0;
  if (rules.row == 2) return DrillLine(error, named);
  return StatusLine(error, named && error != 99);
}

SweepFigures RunFaultSweep(const SweepScreen& screen) {
  SweepFigures figures;
  const std::string where = "screen \"" + screen.name + "\"";

  // The operations before the work and with it, and what the fault-free run leaves.
  const RunResult up_to_work = RunOnce(screen, screen.before, 0, 1, 0);
  const RunResult with_work = RunOnce(screen, Join({screen.before, screen.work}), 0, 1, 0);
  const RunResult clean =
      RunOnce(screen,
              Join({screen.before, screen.work, std::string("<text ") + kWorkDoneDumpName + ">",
                    screen.leave}),
              0, 1, 0);
  figures.runs += 3;
  figures.work_steps = with_work.operations - up_to_work.operations;
  if (up_to_work.returned || !up_to_work.thrown.empty()) {
    ADD_FAILURE() << where << ": the screen left (or failed) before its work began: \""
                  << screen.before << "\" are not the keys that lead to it";
    return figures;
  }
  if (!clean.thrown.empty() || !clean.returned) {
    ADD_FAILURE() << where << ": the fault-free run did not end well: "
                  << (clean.thrown.empty() ? "it still waited for a key" : clean.thrown);
    return figures;
  }
  if (figures.work_steps <= 0) {
    ADD_FAILURE() << where << ": its work does no "
                  << (screen.device == Device::Disk ? "file" : "printer") << " operation";
    return figures;
  }
  Baseline base;
  {
    // The files as the screen found them.
    for (const std::string& name : screen.checked) base.old_files[name] = std::nullopt;
    for (const auto& [name, bytes] : screen.files) {
      if (base.old_files.count(name)) base.old_files[name] = bytes;
    }
    base.new_files = clean.files;
    base.printer = clean.printer;
    base.work_done = clean.work_done;
    const std::string fault = FilesFault(screen, base, clean, true) + clean.outside_fault;
    if (!fault.empty()) ADD_FAILURE() << where << ", fault-free run: " << fault;
  }

  for (int error : screen.errors) {
    const ExpectedErrorScreen expected = ExpectedScreen(screen.profile, error);
    for (const Answer& answer : AnswersFor(expected.response)) {
      for (long k = 1; k <= figures.work_steps; ++k) {
        const std::string script =
            Join({screen.before, FaultToken(screen.device, error, k), screen.work,
                  std::string("<text ") + kDumpName + ">",
                  std::string("<attrs ") + kColourDumpName + ">",
                  answer.fault_cleared_first ? OkToken(screen.device) : "", KeysAt(answer, k),
                  answer.fault_cleared_first ? "" : OkToken(screen.device), screen.leave});
        const RunResult run =
            RunOnce(screen, script, expected.row, expected.column, expected.text.size());
        ++figures.runs;
        const std::string what = where + ", error " + std::to_string(error) + " at step " +
                                 std::to_string(k) + " of " + std::to_string(figures.work_steps) +
                                 ", answered with " + answer.name + "\n  script: " + script;
        const bool repeated = expected.response == Response::Repeatable && answer.name == "repeat";
        std::string failure = ScreenFault(expected, answer, run);
        if (failure.empty()) failure = run.outside_fault;
        if (failure.empty()) failure = OutcomeFault(screen, base, repeated, run);
        if (!failure.empty()) {
          ADD_FAILURE() << what << "\n  " << failure;
          break;  // one report per error number and answer
        }
      }
    }
  }

  // K past the last step: the work completes without reaching the fault.
  const std::string past =
      Join({screen.before, FaultToken(screen.device, screen.errors.front(), figures.work_steps + 1),
            screen.work, OkToken(screen.device), screen.leave});
  const RunResult beyond = RunOnce(screen, past, 0, 1, 0);
  ++figures.runs;
  EXPECT_EQ(beyond.faults, 0) << where << ": the work took more steps than the fault-free run";
  EXPECT_TRUE(beyond.returned) << where << ": " << past;
  const std::string fault = FilesFault(screen, base, beyond, true) + beyond.outside_fault;
  EXPECT_EQ(fault, "") << where << ": " << past;
  EXPECT_EQ(beyond.printer, base.printer) << where << ": " << past;
  return figures;
}

}  // namespace qd::test
