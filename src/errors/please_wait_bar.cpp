/*
 * Paints the wait message across the bottom text row.
 */
#include "errors/please_wait_bar.h"

#include "console/palette.h"
#include "console/screen.h"

namespace qd {

void ShowPleaseWaitBar(Screen& screen) {
  screen.SetColor(kBlue, kCyan);
  screen.Locate(kTextRows, 1);
  // 34 blanks, 11 characters and 35 blanks cover all 80 columns.
  screen.Blanks(34);
  screen.Print("PLEASE WAIT");
  screen.Blanks(35);
}

void PleaseWait(Screen& screen) {
  screen.ShowCursor(false);
  ShowPleaseWaitBar(screen);
}

}  // namespace qd
