// What a front end does for the class hub, in one place for the window and the headless mode:
// `--hub URL --class CODE` joins the working folder to a class once (QUIZDRIL.HUB); from then on
// every start reads it, asks the pupil's name from the class list (unless --pupil gave one),
// puts each finished set and drill in the outbox before RESULTS.CSV, and runs the sender. A
// folder without QUIZDRIL.HUB works as it always has.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/results_port.h"
#include "host/sending/hub_account.h"
#include "host/sending/result_sender.h"

namespace qd {

// `--hub URL --class CODE` as given.
struct HubJoin {
  std::string hub;
  std::string code;
};

// "3 results waiting to be sent" ("1 result ...").
std::string WaitingLine(int waiting);

class ClassHub {
 public:
  // The folder's link to its class: joined first when `join` is given (the hub asked for the
  // class's name and list; a hub that does not answer is joined all the same, the code checked
  // when it answers). Nothing when the folder has no hub. `fatal` is set when the program must
  // not start (the hub says there is no such class, the address is not one); `say` hears what a
  // user should know (called from the sender's thread too).
  static std::unique_ptr<ClassHub> Open(const std::optional<HubJoin>& join,
                                        std::function<void(const std::string&)> say,
                                        std::string& fatal);

  const HubAccount& account() const { return account_; }

  // The outbox as the first place rows go, and the sender started; "N results waiting to be
  // sent" is said at start and after each drill while any wait.
  void AddOutboxTo(ResultsSetup& setup);

  // Ends the sender, after a last round when there is something new to send.
  void Stop();

 private:
  class OutboxAndWake;
  ClassHub(HubAccount account, std::function<void(const std::string&)> say);
  void RoundDone(int waiting);

  HubAccount account_;
  std::function<void(const std::string&)> say_;
  std::atomic<bool> notice_due_{true};  // at start and after each drill's totals
  std::unique_ptr<ResultSender> sender_;
};

}  // namespace qd
