// Small drawing and key helpers of the printing screens.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace qd {

class Console;
class Screen;

// Prints `text` at (row, column) in `foreground` on `background` with the cursor hidden; the
// print position stays behind the text.
void SayAt(Screen& screen, int row, int column, std::string_view text, int foreground,
           int background);

// Row 25 in `foreground` on `background`, cursor hidden, filled with blanks to 80 columns.
void KeyLine(Screen& screen, std::string_view text, int foreground = 7, int background = 1);

// Row 25 "PLEASE WAIT" in blue on cyan.
void PleaseWait(Screen& screen);

// A key string with letters in upper case.
std::string UpperKey(std::string key);

// Flushes the keyboard, then waits until one of `accepted` is pressed (letters compared in upper
// case) and returns it; other keys are ignored.
std::string WaitForOneOf(Console& console, std::initializer_list<std::string_view> accepted);

}  // namespace qd
