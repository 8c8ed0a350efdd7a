#include "host/printout/pdf_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "console/device_errors.h"
#include "host/printout/pdf_renderer.h"
#include "host/printout/print_jobs.h"
#include "host/printout/print_queue.h"
#include "host/printout/printout_file.h"
#include "host/printout/printout_names.h"
#include "host/printout/system_paper.h"

namespace qd::printout {
namespace {

constexpr int kNotReady = device_error::kDeviceFault;

// "" when printouts/ exists (made when missing) and takes new files, else what to say.
std::string FolderFault() {
  if (std::string refusal = FolderRefusal(kPrintoutFolder); !refusal.empty()) {
    return "Not printed: " + refusal;
  }
  const std::string cannot = std::string("Not printed: cannot write in ") + kPrintoutFolder;
  if (::mkdir(kPrintoutFolder, 0777) != 0 && errno != EEXIST) return cannot;
  struct stat st;
  const bool takes_files = ::stat(kPrintoutFolder, &st) == 0 && S_ISDIR(st.st_mode) &&
                           ::access(kPrintoutFolder, W_OK | X_OK) == 0;
  return takes_files ? std::string() : cannot;
}

// A finished job on its way out: drawn, then written, then (with lp) queued. A step that failed
// is tried again when the program repeats the job's end.
struct Delivery {
  FinishedJob job;
  std::string pdf;                    // drawn once
  std::string path;                   // set once written
  std::optional<QueueHandOff> queue;  // with lp: made once written, kept while lp runs
  bool queued = false;
};

class PdfPrinter final : public PrinterPort {
 public:
  explicit PdfPrinter(PdfPrinterOptions options) : options_(std::move(options)) {
    paper_.forced = options_.paper;
    if (!paper_.forced) {
      paper_.fallback = options_.system_paper_for_tests ? *options_.system_paper_for_tests
                                                        : SystemPaper().value_or(Paper::Letter);
    }
  }
  ~PdfPrinter() override { Finish(); }

  int Write(std::string_view bytes) override {
    failed_.reset();  // a failed print the user gave up
    if (loose_failed_) {
      loose_failed_ = false;
      return kNotReady;
    }
    if (bytes.empty()) return 0;
    if (!folder_checked_) {
      if (std::string fault = FolderFault(); !fault.empty()) {
        Report({false, fault, {}});
        return kNotReady;
      }
      folder_checked_ = true;
    }
    jobs_.Write(bytes, Now());
    return 0;
  }

  void BeginJob() override {
    failed_.reset();
    if (auto loose = jobs_.Begin(Now())) DeliverLoose(std::move(*loose));
  }

  int EndJob(const PrintJob& job) override {
    if (failed_) return Deliver(*failed_) ? 0 : kNotReady;
    auto done = jobs_.End(job);
    if (!done) return 0;
    folder_checked_ = false;
    Delivery delivery{std::move(*done), {}, {}, {}, false};
    if (Deliver(delivery)) return 0;
    failed_ = std::move(delivery);
    return kNotReady;
  }

  void Tick(double monotonic_s) override {
    if (auto loose = jobs_.Tick(monotonic_s)) DeliverLoose(std::move(*loose));
  }

  void Finish() override {
    failed_.reset();
    if (auto last = jobs_.Finish()) DeliverLoose(std::move(*last));
  }

 private:
  void DeliverLoose(FinishedJob job) {
    folder_checked_ = false;
    Delivery delivery{std::move(job), {}, {}, {}, false};
    if (!Deliver(delivery)) loose_failed_ = true;
  }

  // Takes a delivery as far as it goes; true once it is done (or had nothing to show).
  bool Deliver(Delivery& d) {
    if (d.job.pages.empty()) return true;
    if (d.pdf.empty()) {
      std::string error;
      if (!RenderPdf(d.job.pages, paper_, d.pdf, error))
        return Fail("cannot draw the PDF: " + error);
    }
    if (d.path.empty()) {
      const auto check = [this](FileStep) { return Fault(); };
      PlacedFile placed =
          PlaceNewPrintout(kPrintoutFolder, PrintoutStem(d.job.job, d.job.begun), d.pdf, check);
      if (!placed.ok()) return Fail(placed.error);
      d.path = placed.path;
    }
    if (options_.hand_to_lp && !d.queued) {
      if (!d.queue) d.queue.emplace(options_.lp_command, d.path);
      if (std::string error = d.queue->Wait(options_.lp_wait_seconds); !error.empty()) {
        return Fail(error);
      }
      d.queued = true;
      Report({true, "Printed: " + d.path + ", sent to the print queue", d.path});
      return true;
    }
    Report({true, "Printed: " + d.path, d.path});
    return true;
  }

  bool Fail(const std::string& error) {
    Report({false, "Not printed: " + error, {}});
    return false;
  }

  PdfPrinterOptions options_;
  PaperChoice paper_;
  PrintJobs jobs_;
  std::optional<Delivery> failed_;  // the last job's delivery, until repeated or given up
  bool loose_failed_ = false;       // a loose job failed: reported on the next write
  bool folder_checked_ = false;     // printouts/ was found writable at this job's first byte
};

}  // namespace

std::unique_ptr<PrinterPort> MakePdfPrinter(const PdfPrinterOptions& options) {
  return std::make_unique<PdfPrinter>(options);
}

}  // namespace qd::printout
