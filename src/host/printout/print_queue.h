// Handing one finished printout to the system print queue: the command (lp) run with the file as
// its one argument, without a shell. It runs at most once for a printout: a wait that runs out
// leaves it running, and the next wait (the user repeating the print) waits for that same run,
// so a slow queue never gets the job twice. Only a run that failed is started again.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>

namespace qd::printout {

class QueueHandOff {
 public:
  QueueHandOff(std::string command, std::string path)
      : command_(std::move(command)), path_(std::move(path)) {}
  ~QueueHandOff();  // a run still going is left to finish on its own
  QueueHandOff(QueueHandOff&& other) noexcept;
  QueueHandOff& operator=(QueueHandOff&& other) noexcept;
  QueueHandOff(const QueueHandOff&) = delete;
  QueueHandOff& operator=(const QueueHandOff&) = delete;

  // Starts the command unless a run of it is going, and waits for that run for at most
  // `patience_s` seconds. "" once it ended with exit status 0 (the job is queued); else what to
  // tell the user: it could not be started, it refused the file, or it has not finished yet.
  std::string Wait(double patience_s);

 private:
  std::string Start();

  std::string command_;
  std::string path_;
  pid_t running_ = -1;  // the run going on, -1 when none
};

}  // namespace qd::printout
