/*
 * Links a working folder to its class and feeds finished results to the sender. Open gets the
 * account, through the hub when a join is asked for and otherwise from the folder's file.
 * AddOutboxTo then puts the outbox first among the result rows and starts the sender's thread.
 * From there a kept row wakes the sender, and the sender reports back through RoundDone.
 * notice_due_ is shared between the threads, hence atomic: a drill's totals set it and RoundDone
 * clears it.
 */
#include "host/sending/class_hub.h"

#include <nlohmann/json.hpp>

#include "host/outbox.h"
#include "host/sending/hub_link.h"

namespace qd {

using nlohmann::json;

// The outbox, waking the sender for each row it kept; a drill's totals make the next round say
// how many wait.
class ClassHub::OutboxAndWake final : public ResultRows {
 public:
  explicit OutboxAndWake(ClassHub& hub) : hub_(hub) {}
  std::string Keep(const ResultEntry& entry) override {
    std::string failure = outbox_.Keep(entry);
    // Set before the wake, so that the round it starts already finds the notice due.
    if (entry.result.set == 0) hub_.notice_due_ = true;
    if (failure.empty() && hub_.sender_) hub_.sender_->Wake();
    return failure;
  }

 private:
  ClassHub& hub_;
  OutboxFile outbox_;
};

std::string WaitingLine(int waiting) {
  return std::to_string(waiting) + (waiting == 1 ? " result" : " results") + " waiting to be sent";
}

namespace {

// Joins: the class's name and list from the hub, tokens kept when it is the same class.
std::optional<HubAccount> Joined(const HubJoin& join,
                                 const std::function<void(const std::string&)>& say,
                                 std::string& fatal) {
  if (std::string problem = HubLink::Problem(join.hub); !problem.empty()) {
    fatal = problem + ", not \"" + join.hub + "\"";
    return std::nullopt;
  }
  std::string ignored;
  HubAccount account = ReadHubAccount(ignored).value_or(HubAccount{});
  // Tokens and list belong to one hub and code. Addresses are compared as typed, so a trailing /
  // added later counts as another hub and drops them.
  if (account.hub != join.hub || account.code != join.code) account = HubAccount{};
  account.hub = join.hub;
  account.code = join.code;
  const HubAnswer list =
      HubLink(join.hub).Post("/api/class-list", json{{"code", join.code}}.dump());
  if (list.status == 404) {
    fatal = "the hub at " + join.hub + " has no open class with the code " + join.code +
            "; ask the teacher for it";
    return std::nullopt;
  }
  // A hub that is down gives status 0 and does not stop the join: the account is still saved, with
  // the earlier list if hub and code are unchanged.
  if (list.status == 200 && list.body.value("pupils", json()).is_array()) {
    account.class_name = list.body.value("class", std::string());
    account.pupils.clear();
    for (const json& pupil : list.body["pupils"]) {
      if (pupil.is_string()) account.pupils.push_back(pupil);
    }
  } else if (say) {
    say("the hub at " + join.hub + " does not answer now: results wait until it does");
  }
  if (std::string failure = WriteHubAccount(account); !failure.empty()) {
    fatal = failure;
    return std::nullopt;
  }
  return account;
}

}  // namespace

ClassHub::ClassHub(HubAccount account, std::function<void(const std::string&)> say)
    : account_(std::move(account)), say_(std::move(say)) {}

std::unique_ptr<ClassHub> ClassHub::Open(const std::optional<HubJoin>& join,
                                         std::function<void(const std::string&)> say,
                                         std::string& fatal) {
  std::optional<HubAccount> account;
  if (join) {
    account = Joined(*join, say, fatal);
  } else {
    std::string problem;
    account = ReadHubAccount(problem);
    if (!problem.empty() && say) say(problem);
  }
  if (!account) return nullptr;
  return std::unique_ptr<ClassHub>(new ClassHub(std::move(*account), std::move(say)));
}

void ClassHub::AddOutboxTo(ResultsSetup& setup) {
  // The row sink and the hook keep this object's address, so it must outlive setup's rows. sender_
  // is the last member and is destroyed first, which joins its thread while say_ and notice_due_
  // still exist.
  setup.rows.insert(setup.rows.begin(), std::make_unique<OutboxAndWake>(*this));
  ResultSender::Hooks hooks;
  hooks.round_done = [this](int waiting) { RoundDone(waiting); };
  hooks.say = say_;
  sender_ = std::make_unique<ResultSender>(account_, std::move(hooks));
}

void ClassHub::RoundDone(int waiting) {
  // The exchange uses up the notice even when nothing waits. With 3 rows and no hub, one round
  // says so and its retries stay silent until another drill ends.
  if (!notice_due_.exchange(false) || waiting == 0 || !say_) return;
  say_(WaitingLine(waiting));
}

void ClassHub::Stop() {
  if (sender_) sender_->Stop();
}

}  // namespace qd
