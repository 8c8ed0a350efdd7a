// Where a host sends the printer's bytes: nowhere, appended raw to a file, or (with the PDF
// printer) to one PDF printout per print job. Shared by every front end; chosen by --printer and
// --paper.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/printout/paper.h"
#include "host/printout/printer_port.h"

namespace qd {

enum class PrinterKind { None, Raw, Pdf, Lp };

struct PrinterOptions {
  PrinterKind kind = PrinterKind::None;
  std::string raw_path;        // for PrinterKind::Raw
  std::optional<Paper> paper;  // --paper; else the printer codes', the system's, then Letter
};

// Parses the value of --printer: "pdf", "lp", "raw:FILE" or "none". False for anything else.
bool ParsePrinterKind(std::string_view value, PrinterOptions& options);
// Parses the value of --paper: "letter" or "a4". False for anything else.
bool ParsePaper(std::string_view value, PrinterOptions& options);

std::unique_ptr<PrinterPort> MakePrinterPort(const PrinterOptions& options);

}  // namespace qd
