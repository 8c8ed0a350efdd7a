#include "setup/setup_editor.h"

#include "program/context.h"

namespace qd {

// Being written: the table and the line editor follow.
void SetupEditor(Context&) {}

}  // namespace qd
