// Turns the printer's byte stream into placed characters on pages, as a plain text printer with a
// small ESC/P subset would: code page 437 text, CR, LF, BS, HT, form feeds, a page per form feed or
// per page length; bold, italic, underline, condensed, page length and reset are honoured, every
// other escape sequence (ESC/P or PCL, with its parameters and data) is skipped, not printed.
// PCL's page size (ESC & l 2 A letter, ESC & l 26 A A4) is kept, as a PCL printer keeps it.
//
// Plain C++ without cairo: the browser build feeds the same interpreter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/printout/paper.h"

namespace qd::printout {

// Geometry of the emulated printer, in PDF points (1/72 inch).
inline constexpr double kPitchPt = 7.2;                   // 10 characters per inch
inline constexpr double kCondensedPitchPt = 72.0 / 17.0;  // 17 characters per inch
inline constexpr double kLinePt = 12.0;                   // 6 lines per inch
inline constexpr int kColumns = 80;
inline constexpr double kLineWidthPt = kColumns * kPitchPt;  // 8 inches
inline constexpr int kDefaultPageLines = 66;                 // 11 inches

struct PlacedChar {
  double x_pt = 0;  // from the left margin
  int line = 0;     // from the top of form, 0-based
  uint8_t code = ' ';
  double pitch_pt = kPitchPt;  // the width of its cell
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

struct PrintedPage {
  std::vector<PlacedChar> chars;
  // The paper the printer codes chose for this page; none when no code chose one.
  std::optional<Paper> paper;
  // Whether anything shows on the page (blanks alone do not).
  bool HasMarks() const;
};

class EscpInterpreter {
 public:
  // Takes the next bytes of the stream; escape sequences may be split over calls.
  void Feed(std::string_view bytes);
  // Ends the stream: the pages ejected so far, plus the page in progress when it shows anything.
  std::vector<PrintedPage> Finish();
  // Pages ejected so far (by form feeds or the page length).
  size_t EjectedPages() const { return pages_.size(); }
  // The paper the last page-size code chose, kept across Finish as the printer keeps it.
  std::optional<Paper> paper() const { return paper_; }

 private:
  void Byte(uint8_t b);
  void Printable(uint8_t b);
  void LineFeed();
  void Eject();
  void Reset();
  // Escape sequences: bytes collected after ESC until the sequence is complete.
  void EscapeByte(uint8_t b);
  // The full length of the collected sequence (ESC included), or 0 while it is not yet known.
  size_t EscapeLength() const;
  void Apply(std::string_view sequence);
  void ApplyPclPageControl(std::string_view sequence);

  std::vector<PrintedPage> pages_;
  PrintedPage page_;
  double x_pt_ = 0;
  int line_ = 0;
  int page_lines_ = kDefaultPageLines;
  bool bold_ = false, italic_ = false, underline_ = false, condensed_ = false;
  std::optional<Paper> paper_;
  bool in_escape_ = false;
  std::string escape_;
};

}  // namespace qd::printout
