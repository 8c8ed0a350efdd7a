// Where the setup editor puts things on the text screen, and the texts of its key lines.
#pragma once

#include <string>

#include "ui/text_cells.h"

namespace qd {

class Screen;

namespace setup_layout {

// The table box: rows 5..12 from column 3, 75 columns wide; setup line n on row 5 + n.
inline constexpr int kBoxTop = 5;
inline constexpr int kBoxLeft = 3;
inline constexpr int kBoxWidth = 75;
inline constexpr int kBoxHeight = 7;
inline constexpr int kNameColumn = 5;
inline constexpr int kNameWidth = 8;
inline constexpr int kUniqueColumn = 70;
inline constexpr int kUniqueWidth = 5;  // digits of Unique, padded with blanks behind
inline constexpr int kKeyRow = 25;

// The area the table and its shadow take, cleared when the screen is left (rows 5..14).
inline constexpr int kTableAreaExtraRows = 9;
inline constexpr int kAreaLeft = 3;
inline constexpr int kAreaWidth = 76;
// The help area under the table (rows 15..23).
inline constexpr int kHelpAreaTop = 15;
inline constexpr int kHelpAreaExtraRows = 8;

// The column a field's number is printed from (a blank, then its digits).
inline int FieldColumn(int field) { return field == 7 ? 44 : 15 + 5 * (field - 1); }
inline int FieldDigitColumn(int field) { return FieldColumn(field) + 1; }

// The line editor's key line; the down arrow tells that it opens the help.
inline std::string EditorKeyLine() {
  return "   <Esc> - exit     <" + Char437(27) + Char437(25) + Char437(26) +
         "> - move    <0-9> - modify     <Enter> - save changes   ";
}

// The same while the help is shown: the up arrow now hides it.
inline std::string HelpKeyLine() {
  return "   <Esc> - exit     <" + Char437(27) + Char437(24) + Char437(26) +
         "> - move    <0-9> - modify     <Enter> - save changes   ";
}

}  // namespace setup_layout

// Moves to `column` of the current row by printing blanks, as a tab does; when the print
// position is already beyond it (a value from a foreign file that is too wide), it moves there
// instead of breaking onto the next row.
void TabTo(Screen& screen, int column);

}  // namespace qd
