// The help viewer of the "Help" entry: the index of QUIZDRIL.HLP in a popup, and its pages.
#pragma once

#include <string>
#include <string_view>

#include "menus/viewer_exit.h"

namespace qd {

struct Context;

// The help file's layout: page t starts at byte 353 + 1314 * (t - 1) and is read as 19 lines.
inline constexpr std::string_view kHelpFileName = "QUIZDRIL.HLP";
inline constexpr long kHelpFirstPageOffset = 353;
inline constexpr long kHelpPageBytes = 1314;
inline constexpr int kHelpPageLines = 19;
inline constexpr int kHelpMaxIndexEntries = 21;

// One line of the index: the topic number and the text shown in the popup.
struct HelpIndexEntry {
  int topic = 0;
  std::string text;
};

// Splits an index line: the first two characters are the topic number when they form a number
// above 9, otherwise only the first character is.
HelpIndexEntry ParseHelpIndexLine(std::string_view line);

// Shows the index and the pages until the user leaves; returns how (menus/viewer_exit.h).
// Every call reads the file afresh. Puts the MenuHelp profile in force.
ViewerExit HelpViewer(Context& ctx);

}  // namespace qd
