#include "menus/text_menu.h"

#include "program/context.h"

namespace qd {

// Until the menu system exists, F10 leaves the main screen as it was.
void TextMenu(Context&) {}

}  // namespace qd
