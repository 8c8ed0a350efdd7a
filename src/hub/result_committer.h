// Group commit: the rows of the requests that arrive while the store is busy with a commit are
// stored together in the next one, so that one sync of the disk acknowledges many pupils' rows.
// A request waits only for the commit that holds its rows, never for a timer. A store that
// takes several writers at once (a database server) gets as many commits in flight, each with
// what was waiting when it began.
#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "hub/store.h"

namespace qd::hub {

class ResultCommitter {
 public:
  explicit ResultCommitter(Store& store);
  ~ResultCommitter();  // stores what is waiting, then stops
  ResultCommitter(const ResultCommitter&) = delete;
  ResultCommitter& operator=(const ResultCommitter&) = delete;

  // Stores `batch` with whatever else is waiting and returns once that commit is done. Throws
  // the commit's StoreError when it failed: then none of its rows is stored.
  BatchOutcome Commit(ResultBatch batch);

 private:
  struct Waiting {
    ResultBatch batch;
    std::promise<BatchOutcome> outcome;
  };
  void CommitLoop();
  void CommitGroup(std::deque<Waiting>& group);

  Store& store_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Waiting> waiting_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace qd::hub
