#include "menus/text_menu.h"

#include <array>
#include <string>

#include "console/palette.h"
#include "errors/error_handling.h"
#include "menus/help_viewer.h"
#include "menus/notice_pages.h"
#include "menus/viewer_exit.h"
#include "printing/header_editor.h"
#include "printing/printer_codes.h"
#include "printing/worksheet_options.h"
#include "program/context.h"
#include "setup/setup_editor.h"
#include "ui/boxes.h"
#include "ui/popup_menu.h"
#include "ui/text_cells.h"

namespace qd {
namespace {

constexpr int kTitleRow = 1;
constexpr int kBarRow = 2;
constexpr int kKeyRow = 25;
constexpr int kTitleColumn = 32;
constexpr int kBarGap = 7;  // blanks before each title of the bar
constexpr const char* kTitle = "QUIZ DRILL v1.1";

// What a pull-down entry opens.
struct PulldownEntry {
  const char* text;
  void (*open)(Context&);  // nullptr: nothing to open (the separator)
};

// The work area cleared after a screen of the bar: rows 3..23 from `left` over `width` columns.
struct WorkArea {
  int left;
  int width;
};

struct BarTitle {
  const char* text;
  // A title opens either a pull-down at (row 3, pulldown_column) or a screen of its own.
  std::vector<PulldownEntry> pulldown;
  int pulldown_column;
  ViewerExit (*open)(Context&);  // nullptr: not there yet, the title does nothing
  WorkArea clear;                // width 0: the screen clears its own area
};

ViewerExit OpenSetup(Context& ctx) {
  SetupEditor(ctx);
  return ViewerExit::kStay;
}

void OpenWorksheet1(Context& ctx) { WorksheetOptions(ctx, Operation::kAdd); }
void OpenWorksheet2(Context& ctx) { WorksheetOptions(ctx, Operation::kSubtract); }
void OpenWorksheet3(Context& ctx) { WorksheetOptions(ctx, Operation::kMultiply); }
void OpenWorksheet4(Context& ctx) { WorksheetOptions(ctx, Operation::kDivide); }
void OpenWorksheet5(Context& ctx) { WorksheetOptions(ctx, Operation::kVariety); }

void OpenHeaders(Context& ctx) {
  std::string unused;
  HeaderEditor(ctx, unused, HeaderMode::List);
}
ViewerExit OpenHelp(Context& ctx) { return HelpViewer(ctx); }
ViewerExit OpenNotices(Context& ctx) { return NoticePages(ctx); }

void OpenPrinterCodes(Context& ctx) { PrinterCodeMenu(ctx, CodeMenuMode::Utilities); }

// The menu bar and everything it opens. The help viewer and the notice pages plug in here: a
// routine that returns how it was left (ViewerExit) goes into `open` of "Help" and "Register".
std::vector<BarTitle> MenuBar() {
  constexpr WorkArea kNone{0, 0};
  constexpr WorkArea kPulldownArea{3, 77};
  constexpr WorkArea kViewerArea{4, 76};
  return {
      {"Setup", {}, 0, OpenSetup, kNone},
      {"Print",
       {{"Addition", OpenWorksheet1},
        {"Subtraction", OpenWorksheet2},
        {"Multiplication", OpenWorksheet3},
        {"Division", OpenWorksheet4},
        {"Variety", OpenWorksheet5}},
       14,
       nullptr,
       kPulldownArea},
      {"Utilitys",
       {{"Headers", OpenHeaders},
        {"Printer", OpenPrinterCodes},
        {"-", nullptr},
        {"Install Printer", InstallPrinter}},
       27,
       nullptr,
       kPulldownArea},
      {"Help", {}, 0, OpenHelp, kViewerArea},
      {"Register", {}, 0, OpenNotices, kViewerArea},
  };
}

std::string BarText(const std::vector<BarTitle>& bar) {
  std::string text;
  for (const BarTitle& title : bar) text += std::string(kBarGap, ' ') + title.text;
  return text + std::string(kBarGap, ' ');  // and an empty sixth title
}

int TitleColumn(const std::vector<BarTitle>& bar, int index) {
  int column = 1;
  for (int i = 0; i < index; ++i)
    column += kBarGap + static_cast<int>(std::string(bar[i].text).size());
  return column + kBarGap;
}

void DrawHeading(Screen& screen) {
  screen.SetMode(ScreenMode::Text);
  screen.SetColor(kBlue, kLightGrey);
  screen.Clear();
  PrintAt(screen, kTitleRow, 1, std::string(80, ' '), kCyan, kBlue);
  PrintAt(screen, kTitleRow, kTitleColumn, kTitle);
  PrintAt(screen, kBarRow, 1, std::string(80, ' '), kBlack, kCyan);
}

void DrawBar(Screen& screen, const std::vector<BarTitle>& bar, int selected) {
  const std::string keys = "   <Esc> - menu           Arrow keys <" + Char437(27) + Char437(25) +
                           Char437(26) + "> to move           <Enter> - select   ";
  PrintAt(screen, kKeyRow, 1, keys, kLightGrey, kBlue);
  PrintAt(screen, kBarRow, 1, BarText(bar), kBlack, kCyan);
  PrintAt(screen, kBarRow, TitleColumn(bar, selected), bar[selected].text, kLightGrey, kRed);
}

std::string WaitBarKey(Console& console) {
  return console.WaitKeyAmong({keys::kRight, keys::kLeft, keys::kDown, std::string(1, keys::kEnter),
                               std::string(1, keys::kEsc)});
}

// Opens the pull-down of `title`; returns how it was left.
ViewerExit RunPulldown(Context& ctx, const BarTitle& title) {
  PopupMenuSpec menu;
  menu.top = 3;
  menu.left = title.pulldown_column;
  for (const PulldownEntry& entry : title.pulldown) menu.items.emplace_back(entry.text);
  int row = 1;
  const int result = PopupMenu(ctx, menu, row);
  if (result == popup_result::kRight) return ViewerExit::kRight;
  if (result == popup_result::kLeft) return ViewerExit::kLeft;
  int number = 0;
  for (const PulldownEntry& entry : title.pulldown) {
    if (entry.open == nullptr) continue;  // the separator has no number
    if (++number == result) entry.open(ctx);
  }
  return ViewerExit::kStay;
}

ViewerExit Open(Context& ctx, const BarTitle& title) {
  ViewerExit leave = ViewerExit::kStay;
  if (!title.pulldown.empty()) {
    leave = RunPulldown(ctx, title);
  } else if (title.open != nullptr) {
    leave = title.open(ctx);
  } else {
    return ViewerExit::kStay;
  }
  if (title.clear.width > 0)
    FillTextRect(ctx, 3, title.clear.left, 20, title.clear.width, kBlack, kLightGrey);
  return leave;
}

int Wrap(int index, int count) { return (index % count + count) % count; }

}  // namespace

void TextMenu(Context& ctx) {
  PutInForce(ctx, ErrorProfile::MenuHelp);
  Screen& screen = ctx.screen();
  const std::vector<BarTitle> bar = MenuBar();
  const int count = static_cast<int>(bar.size());
  DrawHeading(screen);
  int selected = 0;
  for (;;) {
    DrawBar(screen, bar, selected);
    const std::string key = WaitBarKey(ctx.console);
    if (key.size() == 1 && key[0] == keys::kEsc) break;
    if (key == keys::kRight) {
      selected = Wrap(selected + 1, count);
    } else if (key == keys::kLeft) {
      selected = Wrap(selected - 1, count);
    } else {
      const ViewerExit leave = Open(ctx, bar[selected]);
      if (leave == ViewerExit::kRight) selected = Wrap(selected + 1, count);
      if (leave == ViewerExit::kLeft) selected = Wrap(selected - 1, count);
    }
  }
  screen.SetMode(ScreenMode::Graphics);
}

}  // namespace qd
