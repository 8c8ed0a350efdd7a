// The sender: a thread of its own that posts the outbox's waiting rows to the class hub
// (POST /api/results) and appends what the hub said of them to the outbox, so that the drill
// never waits for the network. Each pupil's rows go with that pupil's token, joined when the
// folder has none yet. A hub that does not answer is tried again later, from 2 s doubling to
// 5 min; a row the hub refuses (400) is put aside in the outbox and said, never sent again; a
// row the hub already has counts as sent (its UUID).
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "host/sending/hub_account.h"

namespace qd {

class ResultSender {
 public:
  // What the sender tells the front end: after each round, how many rows wait (the front end
  // says "3 results waiting to be sent" when it chooses), and lines to say once (rows refused,
  // an outbox that is not the program's). Called on the sender's thread.
  struct Hooks {
    std::function<void(int waiting)> round_done;
    std::function<void(const std::string& line)> say;
  };

  ResultSender(HubAccount account, Hooks hooks);
  ~ResultSender();  // Stop()
  ResultSender(const ResultSender&) = delete;
  ResultSender& operator=(const ResultSender&) = delete;

  // A row was put in the outbox: send soon (at once, unless the hub is being waited for).
  void Wake();
  // Ends the thread: a last round first when rows came since the last one or none was tried yet
  // (bounded by the link's timeouts), so that a short run still sends.
  void Stop();

 private:
  void Run();
  // The class list as the hub has it now, kept for the name question of the next start.
  void RefreshClassList();
  // One round over the outbox; true when nothing is left to send for now.
  bool SendRound();
  bool SendPupilRows(const std::string& pupil, std::vector<std::string> ids,
                     std::vector<std::string> rows);
  std::string TokenFor(const std::string& pupil, bool& try_later);

  HubAccount account_;
  Hooks hooks_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  bool stopping_ = false;
  bool said_refused_ = false;
  std::string said_problem_;
  std::thread thread_;
};

}  // namespace qd
