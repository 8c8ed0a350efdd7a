// Draws printed pages into a PDF file with cairo: each character in its printer cell, text in
// DejaVu Sans Mono, box-drawing lines, shades, blocks and underlines as the marks of
// cell_marks.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/printout/cell_marks.h"
#include "host/printout/escp_interpreter.h"
#include "host/printout/printer_port.h"

namespace qd::printout {

// Draws `pages` as a PDF into `pdf`, one PDF page each, the 8 x 11 inch print area centred on
// the paper. False (with cairo's reason in `error`) when cairo failed; nothing touches a file.
bool RenderPdf(const std::vector<PrintedPage>& pages, const PaperChoice& paper, std::string& pdf,
               std::string& error);

}  // namespace qd::printout
