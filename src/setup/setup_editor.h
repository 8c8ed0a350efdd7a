// The setup editor of the text menu: the table of the six setup lines and the line editor.
#pragma once

namespace qd {

struct Context;

// The "Setup" entry of the menu bar: shows the setup file as a table, lets the user reset a line
// or edit it field by field, and saves a line after its Y/N confirmation. Returns on Esc (or when
// the file could not be read), after clearing its area (rows 5..14).
void SetupEditor(Context& ctx);

}  // namespace qd
