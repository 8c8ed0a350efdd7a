// Builds the help file QUIZDRIL.HLP from its readable source.
//
// The help viewer finds page t at a fixed byte offset (353 + 1314 * (t - 1)) and pages forward by
// reading on after the 19 lines it has just shown, so every page must take exactly 1314 bytes in
// 19 lines. The builder pads each page's lines with blanks to that size, closes each page with a
// line that redraws the bottom of the viewer's box, and refuses a page that cannot fit.
//
// Source format (plain ASCII):
//   # a comment line (only at the start of a line, outside pages too)
//   === Index entry text      starts a page; the text is its entry in the help index
//                             ("^" before a letter makes that letter the hot key)
//   any other line            a line of the page, at most 71 characters; "@FB" in front (two
//                             colour digits, foreground and background) colours the line
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qd::help {

inline constexpr int kFirstPageOffset = 353;  // byte offset of page 1 (position 354)
inline constexpr int kPageBytes = 1314;       // every page, line ends included
inline constexpr int kPageLines = 19;         // lines a page is read as
inline constexpr int kTextLines = 18;         // the 19th line is the box's bottom edge
inline constexpr int kMaxLineWidth = 71;      // columns 5 to 75 of the viewer's box
inline constexpr int kPadWidth = 70;          // padding stops short of the box's right edge
inline constexpr int kMaxPages = 15;          // the index popup shows 15 entries

struct HelpPage {
  std::string index_text;
  std::vector<std::string> lines;
  int source_line = 0;  // where the page starts in the source, for messages
};

class BuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits the source into pages. Throws BuildError naming the source line of a fault.
std::vector<HelpPage> ParseHelpSource(std::string_view source);

// Lays the pages out as the help file's bytes. Throws BuildError for a page that does not fit.
std::string BuildHelpFile(const std::vector<HelpPage>& pages);

}  // namespace qd::help
