#include "hub/result_committer.h"

#include <vector>

namespace qd::hub {
namespace {

// A commit holds at most this many rows; the rest wait for the next one, so one commit never
// grows past what a moment's sync can write.
constexpr std::size_t kMaxRowsPerCommit = 20000;

}  // namespace

ResultCommitter::ResultCommitter(Store& store) : store_(store) {
  for (int i = 0; i < store.ConcurrentCommits(); ++i)
    threads_.emplace_back([this] { CommitLoop(); });
}

ResultCommitter::~ResultCommitter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  arrived_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

BatchOutcome ResultCommitter::Commit(ResultBatch batch) {
  std::future<BatchOutcome> outcome;
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(Waiting{std::move(batch), {}});
    outcome = waiting_.back().outcome.get_future();
  }
  arrived_.notify_one();
  return outcome.get();
}

void ResultCommitter::CommitLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    arrived_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;
    std::deque<Waiting> group;
    std::size_t rows = 0;
    while (!waiting_.empty() &&
           (group.empty() || rows + waiting_.front().batch.rows.size() <= kMaxRowsPerCommit)) {
      rows += waiting_.front().batch.rows.size();
      group.push_back(std::move(waiting_.front()));
      waiting_.pop_front();
    }
    lock.unlock();
    CommitGroup(group);
    lock.lock();
  }
}

void ResultCommitter::CommitGroup(std::deque<Waiting>& group) {
  std::vector<ResultBatch> batches;
  batches.reserve(group.size());
  for (Waiting& waiting : group) batches.push_back(std::move(waiting.batch));
  try {
    const std::vector<BatchOutcome> outcomes = store_.AddResults(batches);
    for (std::size_t i = 0; i < group.size(); ++i) group[i].outcome.set_value(outcomes[i]);
  } catch (...) {
    for (Waiting& waiting : group) waiting.outcome.set_exception(std::current_exception());
  }
}

}  // namespace qd::hub
