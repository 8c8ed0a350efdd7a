#include "drill/confirm_quit.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "drill/main_screen.h"
#include "program/context.h"

namespace qd {
namespace {

// A piece of a drill screen's key line: its text at row 2 from `column` on.
struct KeyLinePiece {
  int column;
  std::string_view text;
};
struct KeyLine {
  KeyLineContext context;
  std::array<KeyLinePiece, 2> pieces;  // an empty text is not printed
};

// The key lines ConfirmQuit puts back on the drill screens' message row when the pupil goes on.
constexpr std::array<KeyLine, 7> kDrillKeyLines{{
    {KeyLineContext::AfterCorrectAnswer, {{{15, "<Spacebar>-continue"}, {0, ""}}}},
    {KeyLineContext::BeforeTotals, {{{15, "<Spacebar> - Totals"}, {0, ""}}}},
    {KeyLineContext::Pause, {{{15, "PAUSED - Any key to continue"}, {0, ""}}}},
    {KeyLineContext::DrillSummary, {{{23, "PRESS ANY KEY TO BEGIN"}, {0, ""}}}},
    {KeyLineContext::EndWithMissed, {{{15, "<Spacebar>-continue"}, {37, "<P>-print missed"}}}},
    {KeyLineContext::RetestOffer, {{{17, "<Spacebar> - retest missed problems"}, {0, ""}}}},
    {KeyLineContext::LastResultsMissed, {{{15, "<Spacebar>-continue"}, {37, "<P>-print results"}}}},
}};

constexpr int kMessageRow = 2;
constexpr int kMessageColumn = 14;
constexpr int kMessageWidth = 41;
constexpr int kMainPromptRow = 24;

void ClearMessageRow(Screen& screen) {
  screen.Locate(kMessageRow, kMessageColumn);
  screen.Blanks(kMessageWidth);
}

void ShowPrompt(Screen& screen, KeyLineContext context) {
  if (context == KeyLineContext::MainScreen) {
    screen.Locate(kMainPromptRow, 3);
    screen.Blanks(75);
    screen.Locate(kMainPromptRow, 30);
    screen.Print("EXIT PROGRAM - Y/N ?");
  } else {
    ClearMessageRow(screen);
    screen.Locate(kMessageRow, 28);
    screen.Print("QUIT - Y/N ?");
  }
}

// Y, N or Esc, upper-cased; every other key and every empty poll is passed over.
char ReadAnswer(Console& console) {
  console.FlushKeys();
  for (;;) {
    std::string key = console.PollKey();
    if (key.size() != 1) continue;
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    if (c == 'Y' || c == 'N' || c == keys::kEsc) return c;
  }
}

void PutBackKeyLine(Screen& screen, KeyLineContext context) {
  if (context == KeyLineContext::MainScreen) {
    PrintMainKeyLine(screen);
    return;
  }
  for (const KeyLine& line : kDrillKeyLines) {
    if (line.context != context) continue;
    for (const KeyLinePiece& piece : line.pieces) {
      if (piece.text.empty()) continue;
      screen.Locate(kMessageRow, piece.column);
      screen.Print(piece.text);
    }
  }
}

}  // namespace

QuitAnswer ConfirmQuit(Context& ctx, KeyLineContext context) {
  Screen& screen = ctx.screen();
  ShowPrompt(screen, context);
  const QuitAnswer result = ReadAnswer(ctx.console) == 'Y' ? QuitAnswer::kQuit : QuitAnswer::kGoOn;
  if (context != KeyLineContext::MainScreen) ClearMessageRow(screen);
  if (result == QuitAnswer::kGoOn) PutBackKeyLine(screen, context);
  return result;
}

}  // namespace qd
