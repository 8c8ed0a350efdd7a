#include "printing/header_editor.h"

#include "program/context.h"

namespace qd {

// Being written: the header list and editor follow.
void HeaderEditor(Context&, std::string&, HeaderMode) {}

}  // namespace qd
