/*
 * Delivers the outbox's waiting rows to the hub from a background thread. Run refreshes the class
 * list once and then makes rounds: SendRound reads the outbox, groups the rows by pupil and passes
 * each group to SendPupilRows, which gets a token and posts in batches. After a full success the
 * thread sleeps until a wake or stop; after a failure it retries with growing waits. mutex_ guards
 * only woken_ and stopping_. The account and the said_ fields need no lock, because after
 * construction only the sender's thread uses them.
 */
#include "host/sending/result_sender.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>

#include "host/outbox.h"
#include "host/sending/hub_link.h"

namespace qd {
namespace {

using nlohmann::json;
using std::chrono::seconds;

constexpr seconds kFirstWait{2};
constexpr seconds kLongestWait{300};
constexpr size_t kRowsARequest = 200;  // the hub takes 500 and 256 KiB

// The index of the row a 400 names ("rows[3].score must be ..."), or nothing.
std::optional<size_t> RowNamed(const std::string& error) {
  if (!error.starts_with("rows[")) return std::nullopt;
  const size_t end = error.find(']');
  if (end == std::string::npos) return std::nullopt;
  try {
    // For "rows[12].score" end is 7, so the two characters from 5 give 12. Text that is no number,
    // or one too large, throws and counts as no row named.
    return std::stoul(error.substr(5, end - 5));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The rows are already JSON text and are joined as they stand; from is included, to is not.
std::string RowsBody(const std::vector<std::string>& rows, size_t from, size_t to) {
  std::string body = "{\"rows\":[";
  for (size_t i = from; i < to; ++i) body += (i > from ? "," : "") + rows[i];
  return body + "]}";
}

}  // namespace

// thread_ is declared last, so the mutex, the condition and the flags exist before Run starts to
// use them.
ResultSender::ResultSender(HubAccount account, Hooks hooks)
    : account_(std::move(account)), hooks_(std::move(hooks)), thread_([this] { Run(); }) {}

ResultSender::~ResultSender() { Stop(); }

void ResultSender::Wake() {
  {
    // The flag changes under the lock; otherwise a notify could fall between the sleeper's check
    // and its sleep and be lost.
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
  }
  wake_.notify_one();
}

void ResultSender::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A second Stop, such as the destructor's after an explicit one, finds the thread joined and
    // has nothing to do.
    if (stopping_ && !thread_.joinable()) return;
    stopping_ = true;
  }
  wake_.notify_one();
  // Joined with the mutex released, since Run needs it to see the stop.
  if (thread_.joinable()) thread_.join();
}

void ResultSender::RefreshClassList() {
  const HubAnswer list =
      HubLink(account_.hub).Post("/api/class-list", json{{"code", account_.code}}.dump());
  if (list.status != 200 || !list.body.value("pupils", json()).is_array()) return;
  account_.class_name = list.body.value("class", account_.class_name);
  account_.pupils.clear();
  for (const json& pupil : list.body["pupils"]) {
    if (pupil.is_string()) account_.pupils.push_back(pupil);
  }
  WriteHubAccount(account_);
}

void ResultSender::Run() {
  RefreshClassList();
  seconds wait = kFirstWait;
  bool tried = false;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // A stop still allows a round if none was tried or a row came since the last one began.
      if (stopping_ && tried && !woken_) return;
      // Cleared before the outbox is read, so a row kept during the round sets it again and gets a
      // round of its own.
      woken_ = false;
    }
    const bool all_sent = SendRound();
    tried = true;
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopping_) {
      if (!all_sent) return;  // the hub is not there: do not hold up the end
      continue;
    }
    if (all_sent) {
      wait = kFirstWait;
      wake_.wait(lock, [this] { return woken_ || stopping_; });
    } else {
      // Back off: a new row does not cut the wait short, a stop does.
      wake_.wait_for(lock, wait, [this] { return stopping_; });
      // The waits run 2, 4, 8 and so on to 256 seconds, then stay at 300.
      wait = std::min(wait * 2, kLongestWait);
      // Marks the retry as due. After a stop woken_ is left alone, so a last round follows only if
      // a row came during the wait.
      if (!stopping_) woken_ = true;
    }
  }
}

bool ResultSender::SendRound() {
  const OutboxContents contents = ReadOutbox();
  if (!contents.problem.empty()) {
    if (contents.problem != said_problem_ && hooks_.say) hooks_.say(contents.problem);
    said_problem_ = contents.problem;
    // True although nothing was sent: waiting and retrying would not mend the file, so Run sleeps
    // until the next wake.
    return true;
  }
  // Each pupil's rows in the order they were kept.
  std::vector<std::string> order;
  std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> by_pupil;
  for (const WaitingRow& row : contents.waiting) {
    auto& [ids, rows] = by_pupil[row.pupil];
    // The map sorts by name, so order records who came first: rows of B, A, B are sent as both of
    // B's, then A's.
    if (ids.empty()) order.push_back(row.pupil);
    ids.push_back(row.id);
    rows.push_back(row.row);
  }
  bool all_sent = true;
  for (const std::string& pupil : order) {
    auto& [ids, rows] = by_pupil[pupil];
    // One pupil's failure does not keep the others from being tried.
    if (!SendPupilRows(pupil, std::move(ids), std::move(rows))) all_sent = false;
  }
  // Read again, because the round has noted rows as sent or refused and the drill may have added
  // some meanwhile.
  const OutboxContents after = ReadOutbox();
  if (!after.refused.empty() && !said_refused_ && hooks_.say) {
    said_refused_ = true;
    const size_t refused = after.refused.size();
    hooks_.say(std::to_string(refused) +
               (refused == 1 ? " result the hub refused is" : " results the hub refused are") +
               " kept aside in " + kOutboxFile + " (" + after.refused.front().why + ")");
  }
  const int waiting = static_cast<int>(after.waiting.size());
  if (waiting == 0) TidyOutbox();
  if (hooks_.round_done) hooks_.round_done(waiting);
  return all_sent;
}

// An empty result has two meanings, told apart by try_later: true when the rows should wait, as
// with status 0 or 500, and false when the hub answered 400 to the name.
std::string ResultSender::TokenFor(const std::string& pupil, bool& try_later) {
  const auto known = account_.tokens.find(pupil);
  if (known != account_.tokens.end()) return known->second;
  const HubAnswer joined =
      HubLink(account_.hub)
          .Post("/api/join", json{{"code", account_.code}, {"pupil", pupil}}.dump());
  if (joined.status != 200 || !joined.body.value("token", json()).is_string()) {
    try_later = joined.status != 400;  // a name the hub will never take is refused below
    return {};
  }
  const std::string token = joined.body["token"];
  account_.tokens[pupil] = token;
  WriteHubAccount(account_);  // a failure only means joining again next time
  return token;
}

bool ResultSender::SendPupilRows(const std::string& pupil, std::vector<std::string> ids,
                                 std::vector<std::string> rows) {
  bool try_later = false;
  const std::string token = pupil.empty() ? "" : TokenFor(pupil, try_later);
  if (token.empty()) {
    if (try_later) return false;
    for (const std::string& id : ids) {
      NoteRefused(id, pupil.empty() ? "the row has no pupil's name"
                                    : "the hub does not take the name \"" + pupil + "\"");
    }
    return true;
  }
  // Halved on each 413, from 200 to 100 to 50, and kept at the smaller size for the rest of this
  // call.
  size_t per_request = kRowsARequest;
  for (size_t from = 0; from < rows.size();) {
    const size_t to = std::min(rows.size(), from + per_request);
    const HubAnswer answer =
        HubLink(account_.hub).Post("/api/results", RowsBody(rows, from, to), token);
    if (answer.status == 200) {
      // Noted after each batch, so a later failure does not send these rows again.
      NoteSent({ids.begin() + static_cast<std::ptrdiff_t>(from),
                ids.begin() + static_cast<std::ptrdiff_t>(to)});
      from = to;
    } else if (answer.status == 413 && per_request > 1) {
      per_request = std::max<size_t>(1, per_request / 2);
    } else if (answer.status == 400) {
      // The hub stored nothing of the request: the row it names goes aside, the rest again.
      const std::string error = answer.Error();
      const std::optional<size_t> named = RowNamed(error);
      // The hub counts within the request. With from 200 and to 350, rows[3] is row 203; an index
      // of 150 or more, or none, puts the blame on row 200, so each 400 removes one row and the
      // loop ends.
      const size_t bad = named && from + *named < to ? from + *named : from;
      const size_t field = error.find("].");
      // Drops the index, which means nothing to a user: "rows[3].score must be a number" is noted
      // as "score must be a number".
      NoteRefused(ids[bad], named && field != std::string::npos ? error.substr(field + 2) : error);
      // Both lists lose the same position, since ids[i] must stay the id of rows[i]; from stays,
      // so the rest is posted again.
      ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(bad));
      rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(bad));
    } else {
      if (answer.status == 401) account_.tokens.erase(pupil);  // joined again next round
      return false;
    }
  }
  return true;
}

}  // namespace qd
