// Draws printed pages into a PDF file with cairo: each character in its printer cell, text in
// DejaVu Sans Mono, box-drawing lines, shades and blocks of code page 437 drawn as lines and fills
// so that they join from cell to cell.
#pragma once

#include <string>
#include <vector>

#include "host/printer_port.h"
#include "host/printout/escp_interpreter.h"

namespace qd::printout {

struct PaperSize {
  double width_pt = 612;
  double height_pt = 792;
};
PaperSize SizeOf(Paper paper);

// Writes `pages` to `path`, one PDF page each, the 8 x 11 inch print area centred on the paper.
// False (with a reason in `error`) when the file could not be written.
bool RenderPdf(const std::vector<PrintedPage>& pages, Paper paper, const std::string& path,
               std::string& error);

}  // namespace qd::printout
