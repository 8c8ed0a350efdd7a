/*
 * Runs the queue command on one file and polls for its end. Wait starts a process only when
 * running_ is negative; running_ keeps the process id between calls, which is how a later Wait
 * finds the same run. Moving passes the id on, so two objects never wait for one process.
 */
#include "host/printout/print_queue.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace qd::printout {
namespace {

constexpr auto kPollStep = std::chrono::milliseconds(20);

}  // namespace

QueueHandOff::~QueueHandOff() {
  if (running_ > 0) ::waitpid(running_, nullptr, WNOHANG);  // reaped now if it has just ended
}

QueueHandOff::QueueHandOff(QueueHandOff&& other) noexcept
    : command_(std::move(other.command_)),
      path_(std::move(other.path_)),
      running_(std::exchange(other.running_, -1)) {}

QueueHandOff& QueueHandOff::operator=(QueueHandOff&& other) noexcept {
  // A run held here goes to `other`, whose destructor then tries to reap it.
  std::swap(command_, other.command_);
  std::swap(path_, other.path_);
  std::swap(running_, other.running_);
  return *this;
}

std::string QueueHandOff::Start() {
  std::vector<std::string> args{command_, path_};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, command_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number instead of setting errno.
  if (rc != 0) return "cannot run " + command_ + ": " + std::strerror(rc);
  running_ = pid;
  return {};
}

std::string QueueHandOff::Wait(double patience_s) {
  if (running_ < 0) {
    if (std::string error = Start(); !error.empty()) return error;
  }
  using Clock = std::chrono::steady_clock;
  const auto give_up = Clock::now() + std::chrono::duration<double>(patience_s);
  int status = 0;
  while (::waitpid(running_, &status, WNOHANG) == 0) {
    // Tested after waitpid, so a run that has already ended counts even with a patience of 0.
    if (Clock::now() > give_up) {
      return command_ + " has not finished with " + path_ + " yet; any key waits for it again";
    }
    std::this_thread::sleep_for(kPollStep);
  }
  // Cleared before the status is judged: the process is reaped, and a failed run must be startable
  // again.
  running_ = -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return command_ + " refused " + path_;
  return {};
}

}  // namespace qd::printout
