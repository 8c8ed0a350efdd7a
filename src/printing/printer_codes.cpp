#include "printing/printer_codes.h"

#include <optional>
#include <string>
#include <vector>

#include "console/palette.h"
#include "errors/error_handling.h"
#include "errors/please_wait_bar.h"
#include "printing/printer_database.h"
#include "printing/replace_file.h"
#include "program/context.h"
#include "ui/boxes.h"
#include "ui/popup_menu.h"
#include "ui/text_cells.h"

namespace qd {
namespace {

// The error number of a failure the program has no name for: the error screen shows it as an
// unanticipated error and waits for Esc.
constexpr int kUnanticipatedError = 9;
constexpr int kMenuRow = 5;
constexpr size_t kMaxNameShown =
    28;  // "Select Printer" at column 48: frame and shadow to column 80
constexpr int kInstalledLinesRead = 1 + kMaxInstalledCodeLines;

template <typename Step>
bool FileStep(Context& ctx, Step step) {
  return GuardedStep(ctx, ErrorGroup::Print, step) == outcome::kGoOn;
}

void LeaveRow25(Screen& screen) {
  screen.SetColor(kLightGrey, kBlue);
  screen.Locate(kTextRows, 1, false);
}

int ListMenu(Context& ctx, int left, std::string title, std::vector<std::string> items) {
  PopupMenuSpec menu;
  menu.top = kMenuRow;
  menu.left = left;
  menu.title = std::move(title);
  menu.items = std::move(items);
  menu.mode = PopupMode::List;
  int selected_row = 1;
  return PopupMenu(ctx, menu, selected_row);
}

std::string WithoutTrailingPadding(std::string record) {
  size_t end = record.find_last_not_of(std::string(" \0", 2));
  record.erase(end == std::string::npos ? 0 : end + 1);
  return record;
}

// --- Installing ----------------------------------------------------------------------------

bool ReadDatabase(Context& ctx, PrinterDatabaseReader& reader) {
  DiskFile file;
  Disk& disk = ctx.console.disk;
  if (!FileStep(ctx, [&] { return disk.Open(kPrinterDatabaseFile, FileMode::Input, file); })) {
    return false;
  }
  while (!file.AtEnd() && !reader.Full()) {
    std::string line;
    if (!FileStep(ctx, [&] { return file.ReadLine(line); })) return false;
    if (reader.Take(line) == PrinterDatabaseReader::Taken::Overflow) {
      // An entry holds at most 15 code lines: each further one is reported and dropped.
      GuardedStep(ctx, ErrorGroup::Print, [] { return kUnanticipatedError; });
    }
  }
  return FileStep(ctx, [&] { return file.Close(); });
}

// The custom code file's records as installed-printer lines ("Custom" when it has none).
bool ReadCustomLines(Context& ctx, std::vector<std::string>& lines) {
  DiskFile file;
  long bytes = 0;
  if (!FileStep(
          ctx, [&] { return ctx.console.disk.Open(kCustomCodeFile, FileMode::Records70, file); }) ||
      !FileStep(ctx, [&] { return file.Length(bytes); })) {
    return false;
  }
  const long records = bytes / kRecordLength;
  for (long n = 1; n <= records; ++n) {
    std::string record;
    if (!FileStep(ctx, [&] { return file.ReadRecord(n, record); })) return false;
    lines.push_back(WithoutTrailingPadding(record));
  }
  if (lines.empty()) lines.emplace_back("Custom");
  return FileStep(ctx, [&] { return file.Close(); });
}

// Through a temporary file, so that an install given up half way keeps the printer installed
// before it, whole.
void WriteInstalledPrinter(Context& ctx, const std::vector<std::string>& lines) {
  ReplaceTextFile(ctx, kInstalledPrinterFile, lines);
}

// --- Sending codes -------------------------------------------------------------------------

bool ReadInstalledPrinter(Context& ctx, std::vector<std::string>& lines) {
  DiskFile file;
  Disk& disk = ctx.console.disk;
  // Opening for appending makes the file exist.
  if (!FileStep(ctx, [&] { return disk.Open(kInstalledPrinterFile, FileMode::Append, file); }) ||
      !FileStep(ctx, [&] { return file.Close(); }) ||
      !FileStep(ctx, [&] { return disk.Open(kInstalledPrinterFile, FileMode::Input, file); })) {
    return false;
  }
  while (!file.AtEnd() && static_cast<int>(lines.size()) < kInstalledLinesRead) {
    std::string line;
    if (!FileStep(ctx, [&] { return file.ReadLine(line); })) return false;
    lines.push_back(line);
  }
  return FileStep(ctx, [&] { return file.Close(); });
}

// Sends the bytes of a code line, each as one guarded step. False when the send was given up
// (ErrorOutcome is then 3).
bool SendCodeLine(Context& ctx, const std::string& line) {
  PutInForce(ctx, ErrorProfile::PrintText);
  for (long value : CodeValues(line)) {
    const bool fits = value >= 0 && value <= 255;
    GuardedStep(ctx, ErrorGroup::Print, [&] {
      if (!fits) return kUnanticipatedError;
      return ctx.console.printer.Print(std::string(1, static_cast<char>(value)), false);
    });
    if (ctx.errors.error_outcome == outcome::kAbandoned) {
      ctx.errors.error_outcome = outcome::kCodeSendGivenUp;
      return false;
    }
  }
  return true;
}

void RunCodeMenu(Context& ctx, CodeMenuMode mode, const CodeMenu& menu) {
  const int left = mode == CodeMenuMode::Utilities ? 48 : 45;
  for (;;) {
    const std::optional<size_t> entry =
        EntryOfChoice(menu.entries, ListMenu(ctx, left, menu.title, menu.entries));
    if (!entry) return;
    KeyLine(ctx.screen(), std::string(28, ' ') + "sending codes to printer", kBlue, kCyan);
    if (!SendCodeLine(ctx, menu.code_lines[*entry])) return;
    if (mode == CodeMenuMode::Options) return;
  }
}

}  // namespace

void InstallPrinter(Context& ctx) {
  PutInForce(ctx, ErrorProfile::PrintText);
  PleaseWait(ctx.screen());
  PrinterDatabaseReader reader;
  if (!ReadDatabase(ctx, reader)) {
    LeaveRow25(ctx.screen());
    return;
  }
  std::vector<std::string> names;
  for (const PrinterEntry& entry : reader.entries()) {
    // An empty name would end the menu's item list early; a long one is cut so that the menu
    // with its frame and shadow stays within the 80 columns.
    names.push_back(entry.name.empty() ? " " : entry.name.substr(0, kMaxNameShown));
  }
  const std::optional<size_t> entry =
      names.empty() ? std::nullopt
                    : EntryOfChoice(names, ListMenu(ctx, 48, "Select Printer", names));
  PutInForce(ctx, ErrorProfile::PrintText);
  if (entry) {
    PleaseWait(ctx.screen());
    const size_t chosen = *entry;
    std::vector<std::string> lines;
    bool ready = true;
    if (reader.CustomEntry() == chosen) {
      ready = ReadCustomLines(ctx, lines);
    } else {
      lines = InstalledLines(reader.entries()[chosen]);
    }
    if (ready) WriteInstalledPrinter(ctx, lines);
  }
  LeaveRow25(ctx.screen());
}

void PrinterCodeMenu(Context& ctx, CodeMenuMode mode) {
  PutInForce(ctx, mode == CodeMenuMode::SetPage ? ErrorProfile::Quiet : ErrorProfile::PrintText);
  Screen& screen = ctx.screen();
  screen.SetColor(kBlack, kLightGrey);
  PleaseWait(screen);
  ctx.errors.error_outcome = outcome::kGoOn;
  std::vector<std::string> lines;
  const bool read = ReadInstalledPrinter(ctx, lines);
  if (mode == CodeMenuMode::SetPage) {
    if (!read) return;  // ErrorOutcome 1: the caller prints without codes
    const CodeMenu menu = BuildCodeMenu(lines);
    if (menu.set_page) SendCodeLine(ctx, menu.code_lines[*menu.set_page]);
    return;
  }
  if (read) RunCodeMenu(ctx, mode, BuildCodeMenu(lines));
  PutInForce(ctx, ErrorProfile::PrintText);
  screen.SetColor(kBlack, kLightGrey);
  // Rows 5 to 19: a menu of 12 lines ends in row 18 and its shadow falls on row 19.
  if (mode == CodeMenuMode::Options) FillTextRect(ctx, 5, 45, 14, 27, kBlack, kLightGrey);
  LeaveRow25(screen);
}

}  // namespace qd
