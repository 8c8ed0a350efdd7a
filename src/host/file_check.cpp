#include "host/file_check.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

#include "console/console.h"
#include "console/host.h"
#include "console/key_buffer.h"
#include "printing/header_editor.h"
#include "printing/printer_codes.h"
#include "program/context.h"
#include "setup/setup_file.h"
#include "setup/setup_line_rules.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, field::kCount> kFieldNames = {
    "Sets", "Prbs", "Trys", "Time", "Key1", "Key2", "Sond", "MinL", "MaxL", "MinU", "MaxU"};

constexpr char kEsc = 27;

// What an error screen says: its lowest row that holds text (row 25 of a text screen).
std::string ErrorLine(const Frame& frame) {
  for (int row = kTextRows; row >= 1; --row) {
    std::string text;
    for (int column = 1; column <= kTextColumns; ++column) {
      text += static_cast<char>(frame.CellAt(row, column).ch);
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // The screen's columns of blanks read as one blank each.
    text.erase(
        std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
        text.end());
    return text;
  }
  return "an error screen";
}

// The host the readers run on: a still clock, and no keys but Esc. A reader waits for a key only
// on an error screen: the host notes what the screen said and gives the step up with Esc (no
// exception is thrown, as the browser build catches none).
class ReaderHost final : public Host {
 public:
  void Idle(const Frame& frame, KeyBuffer& keys, double) override {
    if (said_.empty()) said_ = ErrorLine(frame);
    keys.Push(std::string(1, kEsc));
  }
  // What the first error screen said, or "" when there was none.
  const std::string& Said() const { return said_; }
  double MonotonicSeconds() override { return 0; }
  double SecondsSinceMidnight() override { return 12 * 3600; }
  std::string Date() override { return "01-01-2026"; }
  void Sound(const Frame&, double, double) override {}

 private:
  std::string said_;
};

// A fresh scratch folder made the current directory for as long as it lives.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "quizdrill-check-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    std::error_code error;
    before_ = fs::current_path(error);
    fs::current_path(path_, error);
    if (error) path_.clear();
  }
  ~ScratchFolder() {
    std::error_code error;
    if (!before_.empty()) fs::current_path(before_, error);
    if (!path_.empty()) fs::remove_all(path_, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  bool Ok() const { return !path_.empty(); }

 private:
  fs::path path_;
  fs::path before_;
};

bool PutFile(std::string_view name, std::string_view bytes) {
  std::ofstream out{std::string(name), std::ios::binary | std::ios::trunc};
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

// Runs `read` on a fresh console; "" when it read to its end without an error screen, else what
// the screen said or what `read` found.
std::string ReadsWithoutError(const std::function<std::string(Context&)>& read) {
  ReaderHost host;
  Console console(host);
  Context ctx(console);
  std::string fault = read(ctx);
  if (!host.Said().empty()) return "the program cannot read it (\"" + host.Said() + "\")";
  return fault;
}

// The first thing on setup line `line` that the setup editor would not let a user save, or "".
std::string SetupLineFault(int line, const SetupRecord& record) {
  const std::string where = "line " + std::to_string(line) + " ";
  const std::string name(SetupLineName(line));
  if (record.type != name) return where + "is not the " + name + " line";
  const SetupValues values = record.Values();
  SetupValues forced = values;
  ForceIntoRange(line, forced);
  for (size_t f = 0; f < kFieldNames.size(); ++f) {
    if (forced[f] != values[f]) {
      return where + "(" + name + ") holds " + kFieldNames[f] + " " + std::to_string(values[f]) +
             ", which the setup editor does not allow";
    }
  }
  const RangeCheck ranges = CheckRanges(line, values);
  if (!ranges.Ok()) {
    std::string message = ranges.first_ok ? ranges.second_message : ranges.first_message;
    message = message.substr(0, message.find("  ("));
    return where + "(" + name + "): " + message;
  }
  return {};
}

std::string ReadSetupFile(Context& ctx) {
  std::array<SetupRecord, kSetupLines> lines;
  if (!LoadAllSetup(ctx, lines)) return "the program cannot read it";
  for (int line = 1; line <= kSetupLines; ++line) {
    if (std::string fault = SetupLineFault(line, lines[static_cast<size_t>(line - 1)]);
        !fault.empty()) {
      return "it is not a setup file the program can use: " + fault;
    }
  }
  return {};
}

std::string ReadHeaderFile(Context& ctx) {
  std::string header;
  HeaderEditor(ctx, header, HeaderMode::ActiveHeader);
  return {};
}

std::string ReadInstalledPrinter(Context& ctx) {
  PrinterCodeMenu(ctx, CodeMenuMode::SetPage);
  return {};
}

std::string CheckRead(std::string_view name) {
  if (name == "QUIZDRIL.DAT") return ReadsWithoutError(ReadSetupFile);
  if (name == "QUIZDRIL.HDR") return ReadsWithoutError(ReadHeaderFile);
  if (name == "QUIZDRIL.PRN") return ReadsWithoutError(ReadInstalledPrinter);
  return {};
}

}  // namespace

std::string WhyFileIsRefused(std::string_view name, std::string_view bytes) {
  if (std::find(std::begin(kFilesTakenIn), std::end(kFilesTakenIn), name) ==
      std::end(kFilesTakenIn)) {
    return "it is not one of the program's files";
  }
  if (bytes.size() > kMaxProgramFileBytes) {
    return "it is " + std::to_string(bytes.size()) +
           " bytes, and the program's files are at most " + std::to_string(kMaxProgramFileBytes) +
           " bytes (1 MiB)";
  }
  ScratchFolder folder;
  if (!folder.Ok() || !PutFile(name, bytes)) return "it could not be read (no room to read it)";
  return CheckRead(name);
}

}  // namespace qd
