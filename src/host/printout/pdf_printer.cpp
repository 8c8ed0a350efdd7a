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

class PdfPrinter final : public JobPrinter {
 public:
  explicit PdfPrinter(PdfPrinterOptions options) : options_(std::move(options)) {}
  ~PdfPrinter() override { Finish(); }

 private:
  bool BeginJob() override {
    path_ = ClaimPrintoutFile();
    return path_.has_value();
  }

  bool EndJob(std::vector<PrintedPage> pages, std::string_view /*bytes*/) override {
    const std::string path = path_.value_or("");
    path_.reset();
    if (pages.empty()) {  // only codes or blanks: nothing to show
      std::remove(path.c_str());
      return true;
    }
    std::string error;
    if (!RenderPdf(pages, options_.paper, path, error)) {
      Complain("cannot write " + path + ": " + error);
      std::remove(path.c_str());
      return false;
    }
    return !options_.hand_to_lp || HandToQueue(options_.lp_command, path);
  }

  PdfPrinterOptions options_;
  std::optional<std::string> path_;  // the job's file while a job is open
};

}  // namespace

std::unique_ptr<PrinterPort> MakePdfPrinter(const PdfPrinterOptions& options) {
  return std::make_unique<PdfPrinter>(options);
}

}  // namespace qd::printout
