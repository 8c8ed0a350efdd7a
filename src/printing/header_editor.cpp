#include "printing/header_editor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/key_buffer.h"
#include "console/number_format.h"
#include "errors/error_handling.h"
#include "errors/please_wait_bar.h"
#include "printing/header_file.h"
#include "printing/printer_lines.h"
#include "printing/replace_file.h"
#include "program/context.h"
#include "ui/text_cells.h"

namespace qd {
namespace {

// Screen places of the list screen.
constexpr int kHeaderRow = 15, kHeaderColumn = 6;
constexpr int kRulerRow = 16, kScaleRow = 17;
constexpr int kActiveNoteRow = 13, kActiveNoteColumn = 34;
constexpr int kCounterRow = 19, kCounterColumn = 35;

constexpr std::string_view kRuler =
    "|...|....|....|....|....|....|....|....|....|....|....|....|....|....|";
constexpr std::string_view kScale =
    "1   5   10   15   20   25   30   35   40   45   50   55   60   65   70";

// One guarded step of the header file; false when it was given up.
template <typename Step>
bool FileStep(Context& ctx, Step step) {
  return GuardedStep(ctx, ErrorGroup::Print, step) == outcome::kGoOn;
}

class HeaderList {
 public:
  explicit HeaderList(Context& ctx) : ctx_(ctx), disk_(ctx.console.disk) {}

  // Reads the file (completing it to 30 headers and rewriting it when it holds fewer); false
  // when a step was given up.
  bool Load() {
    for (;;) {
      PleaseWait(ctx_.screen());
      std::vector<std::string> lines;
      if (!ReadLines(lines)) return false;
      slots_ = loaded_ = CompleteHeaders(lines);
      if (lines.size() >= kHeaderSlots) return true;
      if (!Merge()) return false;
    }
  }

  // Rewrites the whole file and reads it again.
  bool Save() {
    PleaseWait(ctx_.screen());
    return Merge() && Load();
  }

  HeaderSlots& slots() { return slots_; }

 private:
  bool ReadLines(std::vector<std::string>& lines) {
    DiskFile file;
    // Opening for appending makes the file exist.
    if (!FileStep(ctx_, [&] { return disk_.Open(kHeaderFileName, FileMode::Append, file); }) ||
        !FileStep(ctx_, [&] { return file.Close(); }) ||
        !FileStep(ctx_, [&] { return disk_.Open(kHeaderFileName, FileMode::Input, file); })) {
      return false;
    }
    while (!file.AtEnd() && lines.size() < kHeaderSlots) {
      std::string line;
      if (!FileStep(ctx_, [&] { return file.ReadLine(line); })) return false;
      lines.push_back(line);
    }
    return FileStep(ctx_, [&] { return file.Close(); });
  }

  // Writes the file as it stands now with the headers changed here since it was loaded: another
  // copy of the program may have saved other headers meanwhile, which are kept. Locked from the
  // read to the rename, so that saves of two copies come one after the other.
  bool Merge() {
    DiskLock lock;
    std::vector<std::string> lines;
    if (!FileStep(ctx_, [&] { return disk_.Lock(lock); }) || !ReadLines(lines)) return false;
    HeaderSlots merged = CompleteHeaders(lines);
    for (size_t i = 0; i < merged.size(); ++i) {
      if (slots_[i] != loaded_[i]) merged[i] = slots_[i];
    }
    slots_ = merged;
    return Write();
  }

  // Through a temporary file, so that a save given up half way keeps the old headers whole.
  bool Write() {
    return ReplaceTextFile(ctx_, kHeaderFileName,
                           std::vector<std::string>(slots_.begin(), slots_.end()));
  }

  Context& ctx_;
  Disk& disk_;
  HeaderSlots slots_;
  HeaderSlots loaded_;  // the slots as last read from the file
};

// The overtyping line editor on a copy of one header. True when the edit was taken into `slot`
// (the caller saves); false when it was dropped or left unchanged.
class LineEditor {
 public:
  LineEditor(Screen& screen, std::string text) : screen_(screen), text_(std::move(text)) {}

  bool Run(Console& console, std::string& slot) {
    ShowKeyLine();
    Show();
    for (;;) {
      console.FlushKeys();
      std::string key;
      while ((key = console.PollKey()).empty()) {
      }
      if (key.size() == 1 && key[0] == keys::kEsc) return false;
      if (key.size() == 1 && key[0] == keys::kEnter) return Commit(slot);
      Act(key);
      Show();
    }
  }

 private:
  int Length() const { return static_cast<int>(text_.size()); }

  void ShowKeyLine() {
    PrintAt(screen_, kTextRows, 1, " EDIT KEYS: ", kLightGrey, kRed);
    std::string rest = " Lt-Rt Arrow | Del | BckSpace | Ctrl-BckSpace | Home | End | Enter  ";
    rest.resize(kTextColumns - 12, ' ');
    PrintAt(screen_, kTextRows, 13, rest, kLightGrey, kBlue);
  }

  void Show() {
    PrintAt(screen_, kHeaderRow, kHeaderColumn, FitHeader(text_), kBlue, kCyan);
    screen_.Locate(kHeaderRow, kHeaderColumn + cursor_, true);
  }

  void Act(const std::string& key) {
    if (key == keys::kLeft) {
      if (cursor_ > 0) --cursor_;
    } else if (key == keys::kRight) {
      if (cursor_ < Length()) ++cursor_;
    } else if (key == keys::kHome) {
      cursor_ = 0;
    } else if (key == keys::kEnd) {
      cursor_ = std::max(Length() - 1, 0);
    } else if (key == keys::kDel) {
      if (Length() > 0 && cursor_ < Length()) text_[cursor_++] = ' ';
    } else if (key.size() == 1 && key[0] == keys::kBackspace) {
      if (Length() > 0 && cursor_ > 0) text_[--cursor_] = ' ';
    } else if (key.size() == 1 && key[0] == keys::kCtrlBackspace) {
      text_.clear();
      cursor_ = 0;
    } else if (key.size() == 1 && key[0] >= 32 && key[0] <= 126 && cursor_ < kHeaderWidth) {
      if (cursor_ < Length()) {
        text_[cursor_] = key[0];
      } else {
        text_ += key[0];
      }
      ++cursor_;
    }
  }

  bool Commit(std::string& slot) {
    const bool blank = text_.find_first_not_of(' ') == std::string::npos;
    const std::string stored = blank ? BlankHeader() : FitHeader(text_);
    if (!blank && stored == slot) return false;
    slot = stored;
    return true;
  }

  Screen& screen_;
  std::string text_;
  int cursor_ = 0;
};

void DrawListFrame(Screen& screen) {
  std::string keys = "   <Esc>-exit     <";
  keys += static_cast<char>(24);
  keys += static_cast<char>(25);
  keys += ">-scroll    <E>-edit    <P>-print    <Enter>-make active   ";
  KeyLine(screen, keys);
  PrintAt(screen, kRulerRow, kHeaderColumn, kRuler, kRed, kLightGrey);
  PrintAt(screen, kScaleRow, kHeaderColumn, kScale, kRed, kLightGrey);
  PrintAt(screen, kHeaderRow, kHeaderColumn - 1, "<", kLightGrey, kBlue);
  PrintAt(screen, kHeaderRow, kHeaderColumn + kHeaderWidth, ">", kLightGrey, kBlue);
}

void ShowHeader(Screen& screen, const HeaderSlots& slots, int p) {
  PrintAt(screen, kCounterRow, kCounterColumn,
          PrintedNumber(p) + " of " + PrintedNumber(kHeaderSlots), kBlack, kLightGrey);
  PrintAt(screen, kActiveNoteRow, kActiveNoteColumn,
          p == 1 ? "ACTIVE HEADER" : std::string(13, ' '), kBlack, kLightGrey);
  PrintAt(screen, kHeaderRow, kHeaderColumn, slots[p - 1], kBlack, kCyan);
}

// The whole list on paper; false when the user gave up.
bool PrintList(Context& ctx, const HeaderSlots& slots) {
  PleaseWait(ctx.screen());
  PrintJobScope job(ctx.console.printer, {PrintJobKind::Headers, std::nullopt, 0});
  if (!PrinterLine(ctx, "") || !PrinterLine(ctx, "") ||
      !PrinterLine(ctx, std::string(34, ' ') + "HEADER LIST") || !PrinterLine(ctx, "") ||
      !PrinterLine(ctx, "")) {
    return false;
  }
  for (int i = 1; i <= kHeaderSlots; ++i) {
    if (!PrinterLine(ctx, NumberText(i) + ".  " + slots[i - 1]) || !PrinterLine(ctx, "")) {
      return false;
    }
  }
  return PrinterLine(ctx, "\f", false) && EndPrintJob(ctx, job);
}

void RunListScreen(Context& ctx, HeaderList& list) {
  Screen& screen = ctx.screen();
  int p = 1;
  for (;;) {
    DrawListFrame(screen);
    for (bool redraw_frame = false; !redraw_frame;) {
      ShowHeader(screen, list.slots(), p);
      std::string key =
          ctx.console.WaitKeyAmong({"E", "P", std::string(1, keys::kEnter),
                                    std::string(1, keys::kEsc), keys::kUp, keys::kDown});
      HeaderSlots& slots = list.slots();
      if (key == keys::kUp) {
        p = p == 1 ? kHeaderSlots : p - 1;
      } else if (key == keys::kDown) {
        p = p == kHeaderSlots ? 1 : p + 1;
      } else if (key[0] == keys::kEnter) {
        if (p > 1 && slots[p - 1] != slots[0]) {
          std::swap(slots[p - 1], slots[0]);
          p = 1;
          if (!list.Save()) return;
          redraw_frame = true;
        }
      } else if (key == "E") {
        LineEditor editor(screen, slots[p - 1]);
        if (editor.Run(ctx.console, slots[p - 1]) && !list.Save()) return;
        screen.ShowCursor(false);
        redraw_frame = true;
      } else if (key == "P") {
        if (!PrintList(ctx, slots)) return;
        redraw_frame = true;
      } else {
        return;  // Esc
      }
    }
  }
}

}  // namespace

void HeaderEditor(Context& ctx, std::string& result, HeaderMode mode) {
  PutInForce(ctx, mode == HeaderMode::List ? ErrorProfile::PrintText : ErrorProfile::Quiet);
  HeaderList list(ctx);
  if (!list.Load()) return;
  if (mode == HeaderMode::ActiveHeader) {
    result = ActiveHeaderText(list.slots()[0], ctx.console.Date());
    return;
  }
  RunListScreen(ctx, list);
}

}  // namespace qd
