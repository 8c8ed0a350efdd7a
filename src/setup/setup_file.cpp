#include "setup/setup_file.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "console/device_errors.h"
#include "console/disk.h"
#include "console/palette.h"
#include "errors/error_handling.h"
#include "errors/please_wait_bar.h"
#include "program/context.h"

namespace qd {
namespace {

constexpr char kEsc = 27;
constexpr int kPromptRow = 25;
constexpr int kWipedRow = 21;

int16_t Guarded(Context& ctx, const std::function<int()>& step) {
  return GuardedStep(ctx, ErrorGroup::Setup, step);
}

void PutScreensInForce(Context& ctx, SetupScreens screens) {
  PutInForce(ctx,
             screens == SetupScreens::kText ? ErrorProfile::SetupText : ErrorProfile::SetupGraphic);
}

// Closes whichever of the two files is open; the first failure is the result.
int CloseAll(DiskFile& first, DiskFile& second) {
  const int a = first.Close();
  const int b = second.Close();
  return a != 0 ? a : b;
}

// The numbers a line holds after its name: twelve, or the colour alone on line 6.
int NumbersOnLine(int line) { return line == kColorLine ? 1 : kSetupValues; }

std::vector<RecordValue> RecordLine(const SetupRecord& record, int numbers) {
  std::vector<RecordValue> values{RecordValue::Text(record.type)};
  const SetupValues numbers_of = record.Values();
  for (int i = 0; i < numbers; ++i) values.push_back(RecordValue::Number(numbers_of[i]));
  return values;
}

// Reads one line (the name, then `numbers` numbers) into `record`. A repeat after a failure
// goes on with the value that failed, so no value is skipped or read twice.
class LineReader {
 public:
  LineReader(DiskFile& file, SetupRecord& record, int numbers)
      : file_(file), record_(record), numbers_(numbers) {}

  int operator()() {
    for (; next_ <= numbers_; ++next_) {
      if (int error = next_ == 0 ? ReadName() : ReadNumber(next_ - 1)) return error;
    }
    return 0;
  }
  // The values of the line read so far, its name included.
  int ValuesRead() const { return next_; }

 private:
  int ReadName() { return file_.ReadValue(record_.type); }
  int ReadNumber(int index) {
    long value = 0;
    if (int error = file_.ReadValue(value)) return error;
    SetupValues values = record_.Values();
    values[index] = static_cast<int16_t>(std::clamp(value, -32768L, 32767L));
    record_.SetValues(values);
    return 0;
  }

  DiskFile& file_;
  SetupRecord& record_;
  int numbers_;
  int next_ = 0;
};

int16_t ReadLine(Context& ctx, DiskFile& file, SetupRecord& record, int line) {
  LineReader reader(file, record, NumbersOnLine(line));
  return Guarded(ctx, std::ref(reader));
}

int16_t WriteLine(Context& ctx, DiskFile& file, const SetupRecord& record, int line) {
  const std::vector<RecordValue> values = RecordLine(record, NumbersOnLine(line));
  return Guarded(ctx, [&] { return file.WriteRecordLine(values); });
}

// Writes the default file through a temporary file of its own that closing puts in place
// (FileMode::Output), so that an abandoned creation never leaves a half-written setup file
// behind. Another copy of the program may have made the file (and saved into it) since it was
// found missing: then it is kept. False when a step was not done.
bool CreateDefaultFile(Context& ctx) {
  Disk& disk = ctx.console.disk;
  DiskLock lock;
  if (Guarded(ctx, [&] { return disk.Lock(lock); }) != 0) return false;
  if (disk.Exists(kSetupFileName)) return true;
  DiskFile file;
  if (Guarded(ctx, [&] { return disk.Open(kSetupFileName, FileMode::Output, file); }) != 0) {
    return false;
  }
  for (int line = 1; line <= kSetupLines; ++line) {
    if (WriteLine(ctx, file, DefaultSetupLine(line), line) != 0) return false;
  }
  if (Guarded(ctx, [&] { return file.Sync(); }) != 0) return false;
  return Guarded(ctx, [&] { return file.Close(); }) == 0;
}

std::string BuildDefaultBytes() {
  std::string bytes;
  for (int line = 1; line <= kSetupLines; ++line) {
    const SetupRecord& record = DefaultSetupLine(line);
    bytes += '"' + record.type + '"';
    const SetupValues values = record.Values();
    for (int i = 0; i < NumbersOnLine(line); ++i) bytes += ',' + std::to_string(values[i]);
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace

std::string_view DefaultSetupFileBytes() {
  static const std::string bytes = BuildDefaultBytes();
  return bytes;
}

bool EnsureSetupFile(Context& ctx, SetupScreens screens) {
  PutScreensInForce(ctx, screens);
  Disk& disk = ctx.console.disk;
  DiskFile file;
  const int16_t opened =
      Guarded(ctx, [&] { return disk.Open(kSetupFileName, FileMode::Input, file); });
  if (opened == outcome::kAbandoned) return false;
  if (opened == outcome::kGoOn) {
    Guarded(ctx, [&] { return file.Close(); });
    return true;
  }
  // Missing: a new file with the default lines. If that is abandoned there is still no file,
  // and the callers must not go on to read one.
  return CreateDefaultFile(ctx);
}

bool LoadSetup(Context& ctx, int line, SetupRecord& record, SetupScreens screens) {
  if (line < 1 || line > kSetupLines) return false;
  PutScreensInForce(ctx, screens);
  if (!EnsureSetupFile(ctx, screens)) return false;
  DiskFile file;
  if (Guarded(ctx, [&] { return ctx.console.disk.Open(kSetupFileName, FileMode::Input, file); }) !=
      0) {
    return false;
  }
  for (int n = 1; n <= line; ++n) {
    if (ReadLine(ctx, file, record, n) != 0) return false;
  }
  Guarded(ctx, [&] { return file.Close(); });
  const bool usable = UnusableLine(line, record).empty();
  if (Guarded(ctx, [&] { return usable ? 0 : device_error::kDivisionByZero; }) != 0) {
    return false;
  }
  return true;
}

std::string UnusableLine(int line, const SetupRecord& r) {
  if (line != kDivideLine || std::max<int>(r.min_l, 1) <= r.max_l) return {};
  return "its divisors run from " + std::to_string(r.min_l) + " to " + std::to_string(r.max_l) +
         ", and no problem divides by 0";
}

std::string SetupLineProblem(Disk& disk, int line) {
  const std::string file_name(kSetupFileName);
  DiskFile file;
  if (int error = disk.Open(kSetupFileName, FileMode::Input, file)) {
    return file_name + " cannot be opened (error " + std::to_string(error) + ")";
  }
  const auto line_named = [&](int n) {
    return file_name + " line " + std::to_string(n) + " (" + std::string(SetupLineName(n)) + ")";
  };
  SetupRecord record;
  for (int n = 1; n <= line; ++n) {
    LineReader reader(file, record, NumbersOnLine(n));
    if (reader() == 0) continue;
    if (n == 1 && reader.ValuesRead() == 0) return file_name + " is empty";
    return line_named(n) + " ends after " + std::to_string(reader.ValuesRead()) + " of its " +
           std::to_string(1 + NumbersOnLine(n)) + " values";
  }
  const std::string why = UnusableLine(line, record);
  return why.empty() ? why : line_named(line) + ": " + why;
}

bool LoadAllSetup(Context& ctx, std::array<SetupRecord, kSetupLines>& lines) {
  if (!EnsureSetupFile(ctx, SetupScreens::kText)) return false;
  DiskFile file;
  if (Guarded(ctx, [&] { return ctx.console.disk.Open(kSetupFileName, FileMode::Input, file); }) !=
      0) {
    return false;
  }
  for (int n = 1; n <= kSetupLines; ++n) {
    if (ReadLine(ctx, file, lines[n - 1], n) != 0) return false;
  }
  Guarded(ctx, [&] { return file.Close(); });
  return true;
}

namespace {

// The Y/N question on row 25; true for Y, false for N or Esc.
bool ConfirmSave(Context& ctx, std::string_view type, std::string_view verb) {
  Screen& screen = ctx.screen();
  screen.SetColor(kLightGrey, kCyan);
  screen.Locate(kPromptRow, 1);
  screen.Blanks(80);
  ctx.console.FlushKeys();
  const int length = static_cast<int>(type.size() + verb.size()) + 20;
  screen.Locate(kPromptRow, 40 - length / 2);
  screen.SetColor(kBlue, kCyan);
  screen.Print(" ");
  screen.Print(type);
  screen.SetColor(kBlack, kCyan);
  screen.Print(" data will be ");
  screen.Print(verb);
  screen.Print(" Y/N ? ");
  for (;;) {
    const std::string key = ctx.console.PollKey();
    if (key.size() != 1) continue;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    if (c == 'Y') return true;
    if (c == 'N' || c == kEsc) return false;
  }
}

// The line `line` of the new file, given the line `read` from the old one.
SetupRecord NewLine(const SetupRecord& read, int line, std::string_view type,
                    const SetupValues& values, SaveMode mode) {
  if (read.type != type) return read;
  SetupRecord written = read;
  if (line == kColorLine) {
    written.type = SetupLineName(kColorLine);
    written.sets = mode == SaveMode::Reset ? DefaultSetupLine(kColorLine).sets : values[0];
    return written;
  }
  if (mode == SaveMode::Change) {
    written.SetValues(values);
    return written;
  }
  for (int n = 1; n < kColorLine; ++n) {
    if (read.type == SetupLineName(n)) return DefaultSetupLine(n);
  }
  // A name without a default line (a file edited by hand) is kept as it stands: dropping it
  // would move every later line into the wrong place.
  return read;
}

// Copies the old file into a new one with the one line replaced; closing the new file puts it in
// place of the old one in one rename. Until then the old file is untouched; from the read to the
// rename the files are locked, so that a save of another copy of the program comes before or
// after this one, never in the middle. `closed_badly` tells that closing the two files was
// abandoned, which ends the save at once.
SaveResult RewriteFile(Context& ctx, std::string_view type, const SetupValues& values,
                       SaveMode mode, DiskFile& old_file, DiskFile& new_file, bool& closed_badly) {
  Disk& disk = ctx.console.disk;
  DiskLock lock;
  if (Guarded(ctx, [&] { return disk.Lock(lock); }) != 0) return SaveResult::Failed;
  if (Guarded(ctx, [&] { return disk.Open(kSetupFileName, FileMode::Input, old_file); }) != 0 ||
      Guarded(ctx, [&] { return disk.Open(kSetupFileName, FileMode::Output, new_file); }) != 0) {
    return SaveResult::Failed;
  }
  for (int n = 1; n <= kSetupLines; ++n) {
    SetupRecord read;
    if (ReadLine(ctx, old_file, read, n) != 0) return SaveResult::Failed;
    if (WriteLine(ctx, new_file, NewLine(read, n, type, values, mode), n) != 0) {
      return SaveResult::Failed;
    }
  }
  if (Guarded(ctx, [&] { return new_file.Sync(); }) != 0) return SaveResult::Failed;
  if (Guarded(ctx, [&] { return CloseAll(old_file, new_file); }) != 0) {
    closed_badly = true;
    return SaveResult::Failed;
  }
  return SaveResult::Saved;
}

}  // namespace

SaveResult SaveSetup(Context& ctx, std::string_view type, const SetupValues& values,
                     SaveMode mode) {
  PutInForce(ctx, ErrorProfile::SetupText);
  const std::string_view verb = mode == SaveMode::Reset ? "reset" : "changed";
  SaveResult result = SaveResult::Declined;
  DiskFile old_file, new_file;
  if (ConfirmSave(ctx, type, verb)) {
    ShowPleaseWaitBar(ctx.screen());
    bool closed_badly = false;
    result = RewriteFile(ctx, type, values, mode, old_file, new_file, closed_badly);
    if (closed_badly) return result;
  }
  Screen& screen = ctx.screen();
  screen.SetColor(kBlack, kLightGrey);
  screen.Locate(kWipedRow, 1);
  screen.Blanks(80);
  if (result != SaveResult::Saved) new_file.Abandon();  // a part-written file is never put in place
  Guarded(ctx, [&] { return CloseAll(old_file, new_file); });
  return result;
}

}  // namespace qd
