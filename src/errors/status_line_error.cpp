#include <string>

#include "console/console.h"
#include "console/number_format.h"
#include "console/palette.h"
#include "errors/error_screens.h"
#include "errors/please_wait_bar.h"

namespace qd {
namespace {

constexpr char kEsc = 27;
// The repeatable row: 18 columns of lead, the message, 40 columns of hint, then blanks to 80.
constexpr int kRepeatableMessageRoom = 22;
// The row of an error that cannot be repeated: 5 blanks lead into the message, and blanks after
// the number fill 19 columns less the number's text form.
constexpr int kFixedLeadBlanks = 5;
constexpr int kFixedNumberRoom = 19;

void WaitForEsc(Console& console) {
  console.FlushKeys();
  while (console.WaitChar() != kEsc) {
  }
}

void ShowRepeatableRow(Screen& screen, std::string_view message) {
  screen.Blanks(2);
  screen.SetColor(kLightGrey, kRed);
  screen.Print(message);
  screen.SetColor(kLightGrey, kBlue);
  screen.Blanks(3);
  screen.Print("correct problem - any key to continue");
  screen.Blanks(kRepeatableMessageRoom - static_cast<int>(message.size()));
}

void ShowFixedRow(Screen& screen, std::string_view message, int error) {
  screen.Blanks(kFixedLeadBlanks);
  screen.SetColor(kLightGrey, kRed);
  screen.Print(message);
  screen.Print(" #");
  screen.PrintNumber(error);
  screen.SetColor(kLightGrey, kBlue);
  screen.Blanks(kFixedNumberRoom - static_cast<int>(NumberText(error).size()));
}

}  // namespace

bool ShowStatusLineError(Console& console, const ErrorScreen& error_screen, int error) {
  Screen& screen = console.screen;
  screen.Locate(kTextRows, 1, false);
  screen.SetColor(kLightGrey, kBlue);
  screen.Blanks(3);
  screen.Print("<Esc> - exit ");
  if (error_screen.response != ErrorResponse::Repeatable) {
    ShowFixedRow(screen, error_screen.message, error);
    WaitForEsc(console);
    return false;
  }
  ShowRepeatableRow(screen, error_screen.message);
  console.FlushKeys();
  if (console.WaitChar() == kEsc) return false;
  ShowPleaseWaitBar(screen);
  return true;
}

}  // namespace qd
