// The two notice pages of the "Register" entry: the program's notice and the feedback page.
#pragma once

namespace qd {

struct Context;

// Shows page 1, pages with PgDn / PgUp, and returns how it was left (menus/viewer_exit.h).
// Reads and writes no file.
int NoticePages(Context& ctx);

}  // namespace qd
