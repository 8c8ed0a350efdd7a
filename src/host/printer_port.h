// Where a host sends the printer's bytes: nowhere, appended raw to a file, or (with the PDF
// printer) to PDF print jobs. Shared by every front end; chosen by --printer and --paper.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace qd {

enum class PrinterKind { None, Raw, Pdf, Lp };
enum class Paper { Letter, A4 };

struct PrinterOptions {
  PrinterKind kind = PrinterKind::None;
  std::string raw_path;  // for PrinterKind::Raw
  Paper paper = Paper::Letter;
};

// Parses the value of --printer: "pdf", "lp", "raw:FILE" or "none". False for anything else.
bool ParsePrinterKind(std::string_view value, PrinterOptions& options);
// Parses the value of --paper: "letter" or "a4". False for anything else.
bool ParsePaper(std::string_view value, PrinterOptions& options);

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Takes printer bytes; returns 0 or a device-error number (25 when the destination fails).
  virtual int Write(std::string_view bytes) = 0;
  // Lets the port end a job that has been idle long enough after a form feed.
  virtual void Tick(double /*monotonic_s*/) {}
  // Ends the job in progress (the program is ending).
  virtual void Finish() {}
};

std::unique_ptr<PrinterPort> MakePrinterPort(const PrinterOptions& options);

}  // namespace qd
