/*
 * Shows a device error on the drill's message line, waits for Esc and wipes the line again. A
 * named error gets the Esc hint, an unnamed one its number.
 */
#include "console/console.h"
#include "errors/error_screens.h"

namespace qd {
namespace {

constexpr char kEsc = 27;
constexpr int kMessageRow = 2;
constexpr int kMessageColumn = 15;
// The message line spans columns 14-54; wiping it blanks them all.
constexpr int kLineColumn = 14;
constexpr int kLineWidth = 41;

}  // namespace

void ShowDrillLineError(Console& console, const ErrorScreen& error_screen, int error) {
  Screen& screen = console.screen;
  screen.Locate(kMessageRow, kMessageColumn);
  screen.Print(error_screen.message);
  if (error_screen.named) {
    screen.Blanks(4);
    screen.Print("<Esc>-to continue");
  } else {
    screen.Print(" #");
    screen.PrintNumber(error);
  }
  console.FlushKeys();
  // Other keys are read and dropped; only Esc ends the wait.
  while (console.WaitChar() != kEsc) {
  }
  screen.Locate(kMessageRow, kLineColumn);
  screen.Blanks(kLineWidth);
}

}  // namespace qd
