// The page headers of "QUIZDRIL.HDR": 30 lines of 70 characters, line 1 the active header.
#pragma once

#include <cstdint>
#include <string>

namespace qd {

struct Context;

enum class HeaderMode : int16_t {
  ActiveHeader = 1,  // quiet: `result` gets the active header with the date put in; nothing shown
  List = 2           // the "Headers" screen of the "Utilitys" menu; `result` is not touched
};

// Both modes first make sure the file exists and holds 30 headers (completing and rewriting it).
// List mode works under the PrintText profile and returns when the user leaves with Esc (or gave
// up on an error screen). ActiveHeader mode works under the Quiet profile: on any failure it
// returns at once and leaves `result` as the caller had it.
void HeaderEditor(Context& ctx, std::string& result, HeaderMode mode);

}  // namespace qd
