#include "menus/help_viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/device_errors.h"
#include "console/disk.h"
#include "console/key_buffer.h"
#include "console/palette.h"
#include "errors/error_handling.h"
#include "errors/please_wait_bar.h"
#include "menus/viewer_exit.h"
#include "program/context.h"
#include "ui/boxes.h"
#include "ui/popup_menu.h"

namespace qd {
namespace {

constexpr int kIndexTop = 5, kIndexLeft = 27;
// The widest entry text whose popup box and shadow still end within column 80.
constexpr std::size_t kMaxEntryText = 49;
constexpr int kBoxTop = 3, kBoxLeft = 4, kBoxWidth = 72, kBoxHeight = 19;
constexpr int kTextColumn = 5, kLastTextColumn = 75;
constexpr int kCounterRow = 22, kCounterColumn = 6, kWaitColumn = 70;
// The page number is the count of lines shown divided by this (one less than a page's lines).
constexpr int kLinesPerPageNumber = 18;

using Lines = std::vector<std::string>;

// The number a text starts with, as the PC's VAL reads it (leading blanks, sign, digits, a
// decimal point, an exponent; 0 when there is none), taken to the nearest whole number.
long WholeValue(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  std::size_t start = i;
  auto digits = [&] {
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  };
  if (text[i] == '+' || text[i] == '-') ++i;
  digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    digits();
  }
  std::size_t mantissa_end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < text.size() && text[e] >= '0' && text[e] <= '9') {
      i = e;
      digits();
    } else {
      i = mantissa_end;
    }
  }
  std::string number(text.substr(start, i - start));
  for (char& c : number) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  double v = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(v)) return 0;
  return std::lround(std::clamp(v, -2.0e9, 2.0e9));
}

// The open help file and what the viewer knows of it while it runs.
class Viewer {
 public:
  explicit Viewer(Context& ctx) : ctx_(ctx), screen_(ctx.screen()) {}

  ViewerExit Run() {
    ShowPleaseWaitBar(screen_);
    if (!Guard([&] { return ctx_.console.disk.Open(kHelpFileName, FileMode::Input, file_); }))
      return ViewerExit::kStay;
    if (!ReadIndex()) return ViewerExit::kStay;
    const ViewerExit exit = Browse();
    file_.Close();
    return exit;
  }

 private:
  bool Guard(const std::function<int()>& step) {
    return GuardedStep(ctx_, ErrorGroup::Menu, step) == outcome::kGoOn;
  }

  bool ReadLine(std::string& line) {
    return Guard([&] { return file_.ReadLine(line); });
  }

  // Reads the page count and the index entries; false when the viewer must leave.
  bool ReadIndex() {
    if (file_.AtEnd()) {
      Guard([] { return device_error::kHelpFileEmpty; });
      return false;
    }
    std::string line;
    if (!ReadLine(line)) return false;
    long file_bytes = 0;
    if (!Guard([&] { return file_.Length(file_bytes); })) return false;
    page_count_ = UsablePageCount(WholeValue(line), file_bytes);
    while (!file_.AtEnd() && static_cast<int>(index_.size()) < kHelpMaxIndexEntries) {
      if (!ReadLine(line)) return false;
      if (line.empty() || line[0] == '*' || line[0] == ' ') break;
      index_.push_back(ParseHelpIndexLine(line));
    }
    return true;
  }

  // The page count the file gives, kept within the pages the file really holds, so that paging
  // always wraps onto a page that exists.
  static long UsablePageCount(long given, long file_bytes) {
    long held = (file_bytes - kHelpFirstPageOffset + kHelpPageBytes - 1) / kHelpPageBytes;
    held = std::max(held, 1L);
    return (given >= 1 && given <= held) ? given : held;
  }

  ViewerExit Browse() {
    for (;;) {
      std::vector<std::string> items;
      for (const auto& e : index_) items.push_back(e.text.substr(0, kMaxEntryText));
      PopupMenuSpec menu{kIndexTop, kIndexLeft, "Help Index", items};
      int result = PopupMenu(ctx_, menu, selected_row_);
      if (result == popup_result::kEsc) return ViewerExit::kStay;
      if (result == popup_result::kLeft) return ViewerExit::kLeft;
      if (result == popup_result::kRight) return ViewerExit::kRight;
      ShowPleaseWaitBar(screen_);
      if (!ShowPages(TopicOfChoice(result))) return ViewerExit::kStay;
    }
  }

  // The topic of the `choice`-th selectable index entry (separators are not counted).
  int TopicOfChoice(int choice) const {
    int n = 0;
    for (const auto& e : index_) {
      if (e.text.starts_with('-')) continue;
      if (++n == choice) return e.topic;
    }
    return 0;
  }

  // Shows topic `topic` and pages until Esc (true: back to the index) or until the viewer must
  // leave (false).
  bool ShowPages(long topic) {
    Lines lines;
    if (!ReadPage(topic, lines)) return false;
    DrawKeyLine();
    for (;;) {
      ShowLines(lines);
      if (!ReadAhead(lines)) return false;
      std::string key = WaitForPagingKey();
      if (key == std::string(1, keys::kEsc)) {
        FillTextRect(ctx_, kBoxTop, 1, 21, 78, kBlack, kLightGrey);
        line_counter_ = 0;
        page_shown_ = false;
        return true;
      }
      if (key == keys::kUp || key == keys::kPgUp) {
        if (shown_page_ <= 1) return false;
        if (!ReadPage(shown_page_ - 1, lines)) return false;
        // A page reached by paging back is shown like one opened from the index, key line and
        // all (a repeated read may have left the "PLEASE WAIT" bar there).
        DrawKeyLine();
      }
      // Down and PgDn show the lines read ahead.
    }
  }

  // Positions the file at page `topic` and reads its lines.
  bool ReadPage(long topic, Lines& lines) {
    if (page_shown_) PrintAtCounterRow(kWaitColumn, "wait");
    line_counter_ = kLinesPerPageNumber * (topic - 1);
    long offset = kHelpFirstPageOffset + kHelpPageBytes * (topic - 1);
    // A topic before page 1 would point into the index: show it as the empty page it is.
    if (offset < kHelpFirstPageOffset) offset = kNoPage;
    if (!Guard([&] { return Seek(offset); })) return false;
    return ReadLines(lines);
  }

  int Seek(long offset) {
    if (offset == kNoPage) {
      long bytes = 0;
      if (int error = file_.Length(bytes)) return error;
      return file_.Seek(bytes);
    }
    return file_.Seek(offset);
  }

  bool ReadLines(Lines& lines) {
    lines.clear();
    std::string line;
    while (static_cast<int>(lines.size()) < kHelpPageLines && !file_.AtEnd()) {
      if (!ReadLine(line)) return false;
      lines.push_back(line);
    }
    return true;
  }

  void DrawKeyLine() {
    screen_.SetColor(kLightGrey, kBlue);
    screen_.Locate(25, 1, false);
    screen_.Blanks(3);
    screen_.Print("<Esc> - exit");
    screen_.Blanks(65);
    if (!page_shown_) FramedBox(ctx_, kBoxTop, kBoxLeft, kBoxWidth, kBoxHeight, kBlack, kCyan);
  }

  void ShowLines(const Lines& lines) {
    for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
      if (lines[r] == " ") break;
      PrintPageLine(r + 1 + kBoxTop, lines[r]);
      ++line_counter_;
    }
    shown_page_ = line_counter_ / kLinesPerPageNumber;
    page_shown_ = true;
    screen_.SetColor(kRed, kLightGrey);
    screen_.Locate(kCounterRow, kCounterColumn);
    screen_.PrintNumber(static_cast<double>(shown_page_));
    screen_.Print("of");
    screen_.PrintNumber(static_cast<double>(page_count_));
    PrintAtCounterRow(kWaitColumn, "wait");
  }

  // A line starting with "@" gives its colours in its next two characters. A digit that is no
  // colour of the text screen leaves that colour at the page's own.
  void PrintPageLine(int row, std::string_view line) {
    int fg = kBlack, bg = kCyan;
    if (line.starts_with('@') && line.size() >= 3) {
      if (line[1] >= '0' && line[1] <= '9') fg = line[1] - '0';
      if (line[2] >= '0' && line[2] <= '7') bg = line[2] - '0';
      line.remove_prefix(3);
    }
    line = line.substr(0, kLastTextColumn - kTextColumn + 1);
    screen_.SetColor(fg, bg);
    screen_.Locate(row, kTextColumn);
    screen_.Print(line);
  }

  // Reads the next page's lines, wrapping to page 1 after the last page.
  bool ReadAhead(Lines& next) {
    if (shown_page_ >= page_count_) {
      line_counter_ = 0;
      if (!Guard([&] { return file_.Seek(kHelpFirstPageOffset); })) return false;
    }
    if (!ReadLines(next)) return false;
    std::string arrows = " ";
    arrows += char(25);
    arrows += char(24);
    arrows += ' ';
    PrintAtCounterRow(kWaitColumn, arrows);
    return true;
  }

  void PrintAtCounterRow(int column, std::string_view text) {
    screen_.SetColor(kRed, kLightGrey);
    screen_.Locate(kCounterRow, column);
    screen_.Print(text);
  }

  std::string WaitForPagingKey() {
    return ctx_.console.WaitKeyAmong(
        {std::string(1, keys::kEsc), keys::kUp, keys::kDown, keys::kPgUp, keys::kPgDn});
  }

  static constexpr long kNoPage = -1;

  Context& ctx_;
  Screen& screen_;
  DiskFile file_;
  std::vector<HelpIndexEntry> index_;
  long page_count_ = 1;
  int selected_row_ = 1;
  long line_counter_ = 0;
  long shown_page_ = 0;
  bool page_shown_ = false;
};

}  // namespace

HelpIndexEntry ParseHelpIndexLine(std::string_view line) {
  std::size_t digits = WholeValue(line.substr(0, 2)) > 9 ? 2 : 1;
  digits = std::min(digits, line.size());
  return {static_cast<int>(WholeValue(line.substr(0, digits))), std::string(line.substr(digits))};
}

ViewerExit HelpViewer(Context& ctx) {
  PutInForce(ctx, ErrorProfile::MenuHelp);
  return Viewer(ctx).Run();
}

}  // namespace qd
