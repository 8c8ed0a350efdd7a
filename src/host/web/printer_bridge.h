// The browser's printer: the same print jobs as the desktop's PDF printer (job_printer.h), each
// run through the same ESC/P interpreter and handed to the page as a page layout that the page's
// PDF writer (web/print/) draws with pdf-lib: the same cells, text runs and marks as the desktop
// PDF, in the same geometry.
//
// The layout is JSON:
//   {"name":"NAME.pdf" (when the job has a name), "line_pt":12, "pages":[PAGE, ...]}
// each PAGE on a paper of its own:
//   {"paper":"letter"|"a4", "width_pt":W, "height_pt":H, "left_pt":L, "top_pt":T, "items":[...]}
// (L, T: the top-left corner of the print area) with its items in printing order, each one of
//   ["t", row, x_pt, pitch_pt, style, "text"]   a run of lettered characters in adjacent cells:
//        row from the top of form (0-based), x_pt from the left margin, style 1 bold + 2 italic;
//        the cell's top is T + row * line_pt, its left L + x_pt
//   ["l", x1, y1, x2, y2, width_pt, cap]        a line in points from the paper's top-left corner,
//        cap 0 butt, 1 square (box-drawing lines, underlines)
//   ["f", x, y, w, h, ink]                      a filled rectangle, ink 0 white .. 1 black
//        (shades, blocks)
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/printer_port.h"
#include "host/printout/escp_interpreter.h"

namespace qd::web {

// A finished print job: its layout, and the printer bytes it was made of.
struct PrintJob {
  std::string layout_json;
  std::string bytes;
};
// False when the job could not be handed over: the next printer write fails with device fault 25.
using PrintJobSink = std::function<bool(const PrintJob&)>;

// Which paper a page comes on.
using PaperOfPage = std::function<Paper(const printout::PrintedPage&)>;

// The layout JSON of `pages`, each on the paper `paper_of` gives it, for a job named `name`
// (none: the page names it).
std::string LayoutJson(const std::vector<printout::PrintedPage>& pages, const PaperOfPage& paper_of,
                       std::string_view name = {});
// The same with every page on `paper`.
std::string LayoutJson(const std::vector<printout::PrintedPage>& pages, Paper paper);

// The paper chosen for the next job, asked as each job ends (none: the codes' paper).
using PaperNow = std::function<std::optional<Paper>()>;

// A printer port whose jobs that show anything go to `sink`, named as the desktop names their
// printouts; jobs of only codes or blanks vanish as on the desktop. Every page comes on the paper
// `paper_now` gives when the job ends, else on the paper the printer codes chose for it, else on
// Letter.
std::unique_ptr<PrinterPort> MakeWebPrinter(PaperNow paper_now, PrintJobSink sink);
// The same with one paper for every job (none: the codes' paper).
std::unique_ptr<PrinterPort> MakeWebPrinter(std::optional<Paper> paper, PrintJobSink sink);

#ifdef __EMSCRIPTEN__
// The same, handing each job to the page's JavaScript: Module.onPrintJob(layoutJson, bytes) with
// the bytes as a Uint8Array of their own, called on the thread that runs the program. Without a
// Module.onPrintJob the job fails ("PRINTER NOT READY"), as a printer that is not there would.
// Without `paper`, each job comes on the paper Module.qdPaper() chooses on the page then
// (0 none, 1 Letter, 2 A4).
std::unique_ptr<PrinterPort> MakeWebPrinter(std::optional<Paper> paper);
#endif

}  // namespace qd::web
