// The two notice pages of the "Register" entry: the program's notice and the feedback page.
#pragma once

#include "menus/viewer_exit.h"

namespace qd {

struct Context;

// Shows page 1, pages with PgDn / PgUp, and returns how it was left (menus/viewer_exit.h).
// Reads and writes no file.
ViewerExit NoticePages(Context& ctx);

}  // namespace qd
