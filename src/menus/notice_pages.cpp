/*
 * Shows two pages of fixed text in one place on the screen and reports how the user left them.
 * NoticePages draws page 1, waits for a key, and either returns or lays page 2 over it; going back
 * starts the loop again with a fresh page 1. DrawPage2 repaints only the upper part, so it needs
 * DrawPage1 to have run just before.
 */
#include "menus/notice_pages.h"

#include <array>
#include <string>
#include <string_view>

#include "console/key_buffer.h"
#include "console/palette.h"
#include "errors/error_handling.h"
#include "menus/viewer_exit.h"
#include "program/context.h"
#include "ui/boxes.h"
#include "ui/text_cells.h"

namespace qd {
namespace {

constexpr int kBoxTop = 3, kBoxLeft = 5, kBoxWidth = 70;
constexpr int kPage1Height = 16, kPage2Height = 10;
// This row lies below page 2's box, so both pages write their hint to the same cells of page 1's
// box. Both hints are 8 characters long, so each covers the other completely.
constexpr int kHintRow = 19, kHintColumn = 65;

// Page 1: the title block (rows 4-6, 65 columns each), the notice (rows 8-14) and the address
// (rows 16-18), both centred in the box.
constexpr int kTitleWidth = 65;
constexpr int kAddressWidth = 68;
constexpr std::array<std::string_view, 2> kTitleBlock = {
    "Arithmetic drills and worksheets for pupils",
    "and for the teachers who set them",
};
constexpr std::array<std::string_view, 7> kNotice = {
    "QUIZ DRILL may be copied and given to other teachers, schools and",
    " parents, as long as it is passed on whole: the program, its help",
    " file and its printer database together, without changes and",
    " without charge beyond the cost of the copy.",
    " It comes with no warranty. Check a worksheet before it goes to a",
    " class: the program makes the problems, you make the lesson.",
    " Your setup, headers and printer stay in your own files.",
};
constexpr std::array<std::string_view, 3> kAddress = {
    "QUIZ DRILL Team",
    "12 Schoolhouse Lane, Learning Town",
    "quizdrill@example.org",
};
constexpr std::string_view kFeedbackTitle = " User Feedback:";
constexpr std::array<std::string_view, 6> kFeedback = {
    " We would like to hear how QUIZ DRILL works in your classroom.",
    " Tell us which drills your pupils enjoy, which settings you use,",
    " and what you would like the program to do next.",
    " If something goes wrong, write down what was on the screen and",
    " the keys that led there, and send it to the address below.",
    " Every letter is read, and many ideas are already in the program.",
};

// `text` with blanks before (and, up to `width`, after) it so that it stands in the middle.
std::string Centred(std::string_view text, int width) {
  // `text` must not be wider than `width`, or the negative count would turn into a huge string
  // size. For 33 characters in 65 there are 16 blanks before and 16 after; an odd blank goes
  // after.
  int before = (width - static_cast<int>(text.size())) / 2;
  std::string line(before, ' ');
  line += text;
  line.resize(width, ' ');
  return line;
}

void PrintOnCyan(Context& ctx, int row, int column, int fg, std::string_view text) {
  PrintAt(ctx.screen(), row, column, text, fg, kCyan);
}

void PrintHint(Context& ctx, std::string_view word, char arrow) {
  std::string hint(word);
  hint += " (";
  hint += arrow;
  hint += ")";
  PrintOnCyan(ctx, kHintRow, kHintColumn, kBlack, hint);
}

void DrawPage1(Context& ctx) {
  // The box comes first, since it covers whatever page 2 left there and the texts are printed onto
  // it.
  FramedBox(ctx, kBoxTop, kBoxLeft, kBoxWidth, kPage1Height, kBlue, kCyan);
  Screen& screen = ctx.screen();
  screen.SetColor(kLightGrey, kBlue);
  screen.Locate(25, 1, false);
  screen.Blanks(3);
  screen.Print("<Esc> - exit");
  screen.Blanks(64);
  // Padded by hand to the title width: 26 + 15 + 24 = 65. A heading of another length needs other
  // paddings.
  PrintOnCyan(ctx, 4, 6, kBlack, std::string(26, ' ') + "QUIZ DRILL v1.1" + std::string(24, ' '));
  for (int i = 0; i < 2; ++i)
    PrintOnCyan(ctx, 5 + i, 6, kBlack, Centred(kTitleBlock[i], kTitleWidth));
  // The first line has no leading blank in the table, so it starts at column 7; the others carry
  // one and start at column 6, which lines up all the words.
  PrintOnCyan(ctx, 8, 7, kBlue, kNotice[0]);
  for (int i = 1; i < 7; ++i) PrintOnCyan(ctx, 8 + i, 6, kBlue, kNotice[i]);
  for (int i = 0; i < 3; ++i) {
    std::string_view line = kAddress[i];
    // Only leading blanks are added: a 15-character line gets (68 - 15) / 2 = 26. The temporary
    // string lives until the call ends, long enough for the view passed on.
    PrintOnCyan(ctx, 16 + i, 6, kBlack,
                std::string((kAddressWidth - static_cast<int>(line.size())) / 2, ' ') += line);
  }
  // Characters 25 and 24 are the down and up arrows of the PC character set.
  PrintHint(ctx, "PgDn", char(25));
}

// Page 2 covers rows 3-14 of page 1; the address and the bottom line stay visible below it.
void DrawPage2(Context& ctx) {
  FramedBox(ctx, kBoxTop, kBoxLeft, kBoxWidth, kPage2Height, kBlue, kCyan);
  PrintOnCyan(ctx, 4, 6, kBlack, kFeedbackTitle);
  for (int i = 0; i < 6; ++i) PrintOnCyan(ctx, 6 + i, 6, kBlue, kFeedback[i]);
  PrintHint(ctx, "PgUp", char(24));
}

}  // namespace

ViewerExit NoticePages(Context& ctx) {
  PutInForce(ctx, ErrorProfile::MenuHelp);
  const std::string esc(1, keys::kEsc);
  for (;;) {
    DrawPage1(ctx);
    // Down and PgDn have no test below and so lead to page 2; another key added to this list would
    // do the same unless it gets its own return.
    std::string key = ctx.console.WaitKeyAmong(
        {esc, keys::kUp, keys::kDown, keys::kPgDn, keys::kLeft, keys::kRight});
    if (key == keys::kRight) return ViewerExit::kRight;
    if (key == keys::kLeft) return ViewerExit::kLeft;
    if (key == esc || key == keys::kUp) return ViewerExit::kStay;
    DrawPage2(ctx);
    // PgUp and Up match none of the returns and go round to page 1. Up therefore leaves from page
    // 1 but only turns back from page 2.
    key = ctx.console.WaitKeyAmong({esc, keys::kLeft, keys::kRight, keys::kPgUp, keys::kUp});
    if (key == keys::kRight) return ViewerExit::kRight;
    if (key == keys::kLeft) return ViewerExit::kLeft;
    if (key == esc) return ViewerExit::kStay;
  }
}

}  // namespace qd
