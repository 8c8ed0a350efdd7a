// Storing results (SQLite, or PostgreSQL under tests/hub/with_postgres.sh): the same id sent more
// than once in one commit is stored once, as first sent and with its own problems asked, and
// commits at once that share ids neither fail nor store an id twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <set>

#include "hub/store.h"
#include "hub_process.h"
#include "store_fixture.h"

namespace qd::hub::test {
namespace {

ResultRow Sample(int n) { return std::get<ResultRow>(ParseRow(SampleRow(n))); }

// The same row with other facts and other problems asked, as a program that reused an id.
ResultRow Changed(int n) {
  ResultRow row = Sample(n);
  row.time = "10:00:00";
  row.missed = "";
  row.asked = R"([{"top":1,"sign":"+","bottom":1,"answer":2,"tries":1,"right":true,"seconds":1}])";
  row.asked_problems = 1;
  row.asked_seconds = 1;
  return row;
}

class StoreWriteTest : public StoreWithTwoClasses {};

TEST_F(StoreWriteTest, AnIdSentTwiceInOneCommitIsStoredOnceAsFirstSent) {
  store_->AddResults(std::vector<ResultBatch>{{class_, "Al", {Sample(1)}}});
  struct Case {
    const char* what;
    std::vector<ResultBatch> batches;
    std::vector<BatchOutcome> outcomes;
  };
  const Case cases[] = {
      {"twice in one batch", {{class_, "Al", {Sample(2), Changed(2)}}}, {{1, 1}}},
      {"in two batches of one pupil",
       {{class_, "Al", {Sample(3)}}, {class_, "Al", {Changed(3)}}},
       {{1, 0}, {0, 1}}},
      {"by two pupils",
       {{class_, "Bo", {Sample(4)}}, {class_, "Al", {Changed(4)}}},
       {{1, 0}, {0, 1}}},
      {"stored before, and sent twice more", {{class_, "Al", {Changed(1), Changed(1)}}}, {{0, 2}}},
      {"in another class, which has its own ids",
       {{other_, "Di", {Changed(2)}}, {class_, "Al", {Changed(5), Sample(5)}}},
       {{1, 0}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<BatchOutcome> outcomes = store_->AddResults(c.batches);
    ASSERT_EQ(outcomes.size(), c.outcomes.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
      EXPECT_EQ(outcomes[i].stored, c.outcomes[i].stored) << i;
      EXPECT_EQ(outcomes[i].already, c.outcomes[i].already) << i;
    }
  }

  // Each id once, with the facts and problems asked of its first sending.
  struct Expected {
    int n;
    const char* pupil;
    bool changed;
  };
  const std::vector<StoredRow> rows = ClassRows(*store_, class_, {}, RowParts::kAsked);
  ASSERT_EQ(rows.size(), 5u);
  for (const Expected& e : std::vector<Expected>{{1, "Al", false},
                                                 {2, "Al", false},
                                                 {3, "Al", false},
                                                 {4, "Bo", false},
                                                 {5, "Al", true}}) {
    SCOPED_TRACE(e.n);
    const ResultRow sent = e.changed ? Changed(e.n) : Sample(e.n);
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [&](const StoredRow& r) { return r.row.id == sent.id; });
    ASSERT_NE(it, rows.end());
    EXPECT_EQ(it->pupil, e.pupil);
    EXPECT_EQ(it->row.time, sent.time);
    EXPECT_EQ(it->row.missed, sent.missed);
    EXPECT_EQ(it->row.asked, sent.asked);
    EXPECT_EQ(it->row.asked_problems, sent.asked_problems);
  }
  const std::vector<StoredRow> other = ClassRows(*store_, other_, {}, RowParts::kAsked);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].row.asked, Changed(2).asked);
}

// Two pupils' programs sending the same rows at once, in opposite orders, each as a commit of
// its own while the other is being written.
TEST_F(StoreWriteTest, CommitsAtOnceThatShareIdsStoreEachIdOnce) {
  constexpr int kSharedRows = 400;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    std::vector<ResultRow> forward, backward;
    for (int i = 0; i < kSharedRows; ++i) {
      forward.push_back(Sample(round * kSharedRows + i));
      backward.insert(backward.begin(), Sample(round * kSharedRows + i));
    }
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    auto send = [&](std::vector<ResultRow> rows) {
      return std::async(std::launch::async, [this, start, rows = std::move(rows)] {
        start.wait();
        std::vector<ResultBatch> batches;
        for (const ResultRow& row : rows) batches.push_back({class_, "Al", {row}});
        int stored = 0;
        for (const BatchOutcome& outcome : store_->AddResults(batches)) stored += outcome.stored;
        return stored;
      });
    };
    std::future<int> one = send(forward), two = send(backward);
    go.set_value();
    EXPECT_EQ(one.get() + two.get(), kSharedRows);
  }
  const std::vector<StoredRow> rows = ClassRows(*store_, class_, {}, RowParts::kAsked);
  std::set<std::string> ids;
  for (const StoredRow& row : rows) {
    ids.insert(row.row.id);
    EXPECT_TRUE(row.row.asked.has_value()) << row.row.id;
  }
  EXPECT_EQ(rows.size(), 5u * kSharedRows);
  EXPECT_EQ(ids.size(), 5u * kSharedRows);
}

}  // namespace
}  // namespace qd::hub::test
