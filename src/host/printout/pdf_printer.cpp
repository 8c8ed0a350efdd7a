#include "host/printout/pdf_printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "console/device_errors.h"
#include "host/printout/escp_interpreter.h"
#include "host/printout/pdf_renderer.h"

extern char** environ;

namespace qd::printout {
namespace {

constexpr int kMaxPrintoutNumber = 99999;
constexpr double kLpWaitSeconds = 15;

void Complain(const std::string& what) { std::fprintf(stderr, "quizdrill: %s\n", what.c_str()); }

// Claims the first free printouts/quizdrill-NNNN.pdf, creating the folder when needed.
std::optional<std::string> ClaimPrintoutFile() {
  if (::mkdir(kPrintoutFolder, 0777) != 0 && errno != EEXIST) {
    Complain(std::string("cannot make the folder printouts: ") + std::strerror(errno));
    return std::nullopt;
  }
  for (int n = 1; n <= kMaxPrintoutNumber; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s/quizdrill-%04d.pdf", kPrintoutFolder, n);
    int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      ::close(fd);
      return std::string(name);
    }
    if (errno != EEXIST) {
      Complain(std::string("cannot write in printouts: ") + std::strerror(errno));
      return std::nullopt;
    }
  }
  Complain("printouts is full");
  return std::nullopt;
}

// Runs `command` with the file as its one argument, without a shell; true when it exited 0.
bool HandToQueue(const std::string& command, const std::string& path) {
  std::vector<std::string> args{command, path};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, command.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Complain("cannot run " + command + ": " + std::strerror(rc));
    return false;
  }
  using Clock = std::chrono::steady_clock;
  const auto give_up = Clock::now() + std::chrono::duration<double>(kLpWaitSeconds);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > give_up) {
      Complain(command + " did not answer; the printout stays in " + path);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Complain(command + " refused " + path);
    return false;
  }
  return true;
}

class PdfPrinter final : public PrinterPort {
 public:
  explicit PdfPrinter(PdfPrinterOptions options) : options_(std::move(options)) {}
  ~PdfPrinter() override { Finish(); }

  int Write(std::string_view bytes) override {
    if (failed_job_) {
      failed_job_ = false;
      return device_error::kDeviceFault;
    }
    if (bytes.empty()) return 0;
    if (!path_) {
      path_ = ClaimPrintoutFile();
      if (!path_) return device_error::kDeviceFault;
    }
    interpreter_.Feed(bytes);
    written_since_tick_ = true;
    ends_with_form_feed_ = bytes.back() == '\f';
    return 0;
  }

  void Tick(double monotonic_s) override {
    if (written_since_tick_) {
      last_output_s_ = monotonic_s;
      written_since_tick_ = false;
    }
    if (path_ && ends_with_form_feed_ &&
        monotonic_s - last_output_s_ >= kIdleSecondsAfterFormFeed) {
      EndJob();
    }
  }

  void Finish() override {
    if (path_) EndJob();
  }

 private:
  void EndJob() {
    const std::string path = *path_;
    path_.reset();
    ends_with_form_feed_ = false;
    std::vector<PrintedPage> pages = interpreter_.Finish();
    if (pages.empty()) {  // only codes or blanks: nothing to show
      std::remove(path.c_str());
      return;
    }
    std::string error;
    if (!RenderPdf(pages, options_.paper, path, error)) {
      Complain("cannot write " + path + ": " + error);
      std::remove(path.c_str());
      failed_job_ = true;
      return;
    }
    if (options_.hand_to_lp && !HandToQueue(options_.lp_command, path)) failed_job_ = true;
  }

  PdfPrinterOptions options_;
  EscpInterpreter interpreter_;
  std::optional<std::string> path_;  // the job's file while a job is open
  bool written_since_tick_ = false;
  bool ends_with_form_feed_ = false;
  double last_output_s_ = 0;
  bool failed_job_ = false;
};

}  // namespace

std::unique_ptr<PrinterPort> MakePdfPrinter(const PdfPrinterOptions& options) {
  return std::make_unique<PdfPrinter>(options);
}

}  // namespace qd::printout
