/*
 * Turns the printer and paper options into settings and builds the one PrinterPort that matches
 * them. ParsePrinterKind and ParsePaper fill in PrinterOptions from text, and MakePrinterPort
 * picks the printer from it: one that drops the bytes, one that appends them to a file, or the PDF
 * printer.
 */
#include "host/printer_port.h"

#include <cstdio>

#include "console/device_errors.h"
#include "host/printout/pdf_printer.h"

namespace qd {
namespace {

class NoPrinter final : public PrinterPort {
 public:
  int Write(std::string_view) override { return 0; }
};

// Appends every byte to a file, opened anew for each write so nothing is lost on a crash.
class RawFilePrinter final : public PrinterPort {
 public:
  explicit RawFilePrinter(std::string path) : path_(std::move(path)) {}
  int Write(std::string_view bytes) override {
    std::FILE* f = std::fopen(path_.c_str(), "ab");
    if (!f) return device_error::kDeviceFault;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs even after a short write, and it must succeed too, since buffered bytes may fail
    // only then.
    ok = (std::fclose(f) == 0) && ok;
    if (ok) wrote_in_job_ = true;
    return ok ? 0 : device_error::kDeviceFault;
  }
  void BeginJob() override { wrote_in_job_ = false; }
  int EndJob(const PrintJob&) override {
    // A job in which no write succeeded is not announced.
    if (wrote_in_job_) Report({true, "Printed: " + path_, {}});
    wrote_in_job_ = false;
    return 0;
  }

 private:
  std::string path_;
  bool wrote_in_job_ = false;
};

}  // namespace

// Returns false and leaves `options` as it was for unknown text, including "raw:" without a path;
// "raw:out.prn" sets raw_path to "out.prn".
bool ParsePrinterKind(std::string_view value, PrinterOptions& options) {
  if (value == "none") {
    options.kind = PrinterKind::None;
  } else if (value == "pdf") {
    options.kind = PrinterKind::Pdf;
  } else if (value == "lp") {
    options.kind = PrinterKind::Lp;
  } else if (value.starts_with("raw:") && value.size() > 4) {
    options.kind = PrinterKind::Raw;
    options.raw_path = std::string(value.substr(4));
  } else {
    return false;
  }
  return true;
}

bool ParsePaper(std::string_view value, PrinterOptions& options) {
  if (value == "letter") {
    options.paper = Paper::Letter;
  } else if (value == "a4") {
    options.paper = Paper::A4;
  } else {
    return false;
  }
  return true;
}

std::unique_ptr<PrinterPort> MakePrinterPort(const PrinterOptions& options) {
  switch (options.kind) {
    case PrinterKind::Raw:
      return std::make_unique<RawFilePrinter>(options.raw_path);
    case PrinterKind::Pdf:
    case PrinterKind::Lp: {
      printout::PdfPrinterOptions pdf;
      pdf.paper = options.paper;
      // Pdf and Lp share one printer and differ only in this flag.
      pdf.hand_to_lp = options.kind == PrinterKind::Lp;
      return printout::MakePdfPrinter(pdf);
    }
    case PrinterKind::None:
      return std::make_unique<NoPrinter>();
  }
  return std::make_unique<NoPrinter>();
}

}  // namespace qd
