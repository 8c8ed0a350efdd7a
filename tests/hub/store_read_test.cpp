// Reading a class's rows from the store (SQLite, or PostgreSQL under tests/hub/with_postgres.sh),
// a page at a time: every row of the filter once, in the order of date, time, pupil and id in
// bytes, across the ends of pages, each with the parts asked for as they were sent, and a read
// left half-way leaves the store as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "hub/store.h"
#include "hub_process.h"
#include "store_fixture.h"

namespace qd::hub::test {
namespace {

constexpr int kRows = 2600;  // more than two pages

// What orders a class's rows, and what the test knows each row by.
using Key = std::tuple<std::string, std::string, std::string, std::string>;

Key KeyOf(const StoredRow& row) { return {row.row.date, row.row.time, row.pupil, row.row.id}; }

struct Sent {
  ResultRow row;
  std::string pupil;
};

// Row `n` of the class: three pupils (whose byte order is not their order in a dictionary), three
// dates, two times and two operations, so that many rows share a date, time and pupil and only
// their ids order them.
Sent SentRow(int n) {
  static const char* const kPupils[] = {"Bo", "al", "Cy"};
  static const char* const kDates[] = {"2026-11-02", "2026-11-09", "2026-11-10"};
  Sent sent{std::get<ResultRow>(ParseRow(SampleRow(n))), kPupils[n % 3]};
  sent.row.date = kDates[n / 7 % 3];
  sent.row.time = n % 5 == 0 ? "10:00:00" : "09:31:05";
  sent.row.operation = n % 4 == 0 ? "Subtract" : "Add";
  return sent;
}

bool Matches(const Sent& sent, const ResultFilter& f) {
  return (f.from.empty() || sent.row.date >= f.from) && (f.to.empty() || sent.row.date <= f.to) &&
         (f.pupil.empty() || sent.pupil == f.pupil) &&
         (f.operation.empty() || sent.row.operation == f.operation);
}

class StoreReadTest : public StoreWithTwoClasses {
 protected:
  void SetUp() override {
    StoreWithTwoClasses::SetUp();
    if (HasFatalFailure()) return;
    // Sent in an order other than the reading order, each row a batch of its own, with the
    // other class's rows between.
    std::vector<ResultBatch> batches;
    for (int i = 0; i < kRows; ++i) {
      const Sent sent = SentRow(i * 7919 % kRows);
      sent_.push_back(sent);
      batches.push_back({class_, sent.pupil, {sent.row}});
      if (i < 2 * kResultPageRows) {
        batches.push_back({other_, "Di", {SentRow(kRows + i).row}});
      }
    }
    store_->AddResults(batches);
  }

  std::vector<Key> Expected(const ResultFilter& filter) const {
    std::vector<Key> keys;
    for (const Sent& sent : sent_) {
      if (Matches(sent, filter))
        keys.emplace_back(sent.row.date, sent.row.time, sent.pupil, sent.row.id);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }

  std::vector<Sent> sent_;
};

TEST_F(StoreReadTest, EveryRowOfTheFilterOnceAndInOrderAcrossPages) {
  const ResultFilter filters[] = {
      {},
      {"2026-11-09", "", "", ""},
      {"", "2026-11-09", "", ""},
      {"2026-11-03", "2026-11-09", "", ""},
      {"", "", "al", ""},
      {"", "", "", "Subtract"},
      {"2026-11-09", "", "Cy", "Add"},
      {"2026-11-11", "", "", ""},
  };
  for (const ResultFilter& filter : filters) {
    SCOPED_TRACE(filter.from + "|" + filter.to + "|" + filter.pupil + "|" + filter.operation);
    std::vector<Key> read;
    for (const StoredRow& row : ClassRows(*store_, class_, filter)) {
      read.push_back(KeyOf(row));
      EXPECT_EQ(row.class_code, "ABCDEF");
    }
    EXPECT_EQ(read, Expected(filter));
  }
}

TEST_F(StoreReadTest, AClassOfWholePagesEndsWithAnEmptyOne) {
  const std::unique_ptr<ResultReader> reader =
      store_->ReadClassResults(other_, {}, RowParts::kAsked);
  std::vector<int> pages;
  std::vector<Key> keys;
  for (bool more = true; more;) {
    pages.push_back(0);
    more = reader->NextPage([&](const RowView& row) {
      ++pages.back();
      keys.emplace_back(row.date, row.time, row.pupil, row.id);
      EXPECT_EQ(row.pupil, "Di");
      EXPECT_TRUE(row.asked.has_value());
    });
  }
  EXPECT_EQ(pages, (std::vector<int>{kResultPageRows, kResultPageRows, 0}));
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

TEST_F(StoreReadTest, AReadLeftHalfWayLeavesTheStoreWorking) {
  for (int round = 0; round < 3; ++round) {
    const std::unique_ptr<ResultReader> reader =
        store_->ReadClassResults(class_, {}, RowParts::kFields);
    int rows = 0;
    EXPECT_TRUE(reader->NextPage([&rows](const RowView&) { ++rows; }));
    EXPECT_EQ(rows, kResultPageRows);
  }
  // The connections the readers had are lent again: they take rows and read them whole.
  ResultRow late = std::get<ResultRow>(ParseRow(SampleRow(3 * kRows)));
  late.date = "2026-12-01";
  EXPECT_EQ(store_->AddResults(std::vector<ResultBatch>{{class_, "al", {late}}})[0].stored, 1);
  const std::vector<StoredRow> rows = ClassRows(*store_, class_, {"2026-12-01", "", "", ""});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].row.id, late.id);
  EXPECT_EQ(ClassRows(*store_, class_).size(), static_cast<std::size_t>(kRows) + 1);
}

using StoreRowPartsTest = StoreWithTwoClasses;

// Rows unlike each other in every field a read hands on: a speed test with its seconds, a
// drill's totals, a row of an older file without problems asked, texts that need quoting.
std::vector<ResultRow> UnlikeRows() {
  std::vector<ResultRow> rows;
  for (int n = 0; n < 3; ++n) rows.push_back(std::get<ResultRow>(ParseRow(SampleRow(n))));
  rows[0].quiz_mode = 3, rows[0].seconds = 86400, rows[0].score = 33.3, rows[0].set = 10;
  rows[1].set = 0, rows[1].operation = "Divide", rows[1].missed = "8/2=3 \"x\", 'y'";
  rows[1].problems = 10000, rows[1].right = 9999, rows[1].score = 99.9, rows[1].time = "23:59:59";
  rows[2].asked.reset(), rows[2].asked_problems = 0, rows[2].asked_seconds = 0;
  rows[2].missed = "", rows[2].date = "2026-01-02";
  return rows;
}

TEST_F(StoreRowPartsTest, EachReadHandsOnItsPartsOfARowAsSent) {
  const std::vector<ResultRow> sent = UnlikeRows();
  const std::string pupil = "O'Neil, \"Jo\"";
  store_->AddResults(std::vector<ResultBatch>{{class_, pupil, sent}});
  for (const RowParts parts : {RowParts::kFields, RowParts::kCounts, RowParts::kAsked}) {
    SCOPED_TRACE(static_cast<int>(parts));
    const std::vector<StoredRow> read = ClassRows(*store_, class_, {}, parts);
    ASSERT_EQ(read.size(), sent.size());
    for (const StoredRow& stored : read) {
      const ResultRow& row = stored.row;
      const auto it = std::find_if(sent.begin(), sent.end(),
                                   [&row](const ResultRow& s) { return s.id == row.id; });
      ASSERT_NE(it, sent.end()) << row.id;
      SCOPED_TRACE(row.id);
      EXPECT_EQ(stored.pupil, pupil);
      EXPECT_EQ(stored.class_code, "ABCDEF");
      EXPECT_EQ(std::tie(row.date, row.time, row.operation, row.quiz_mode, row.set),
                std::tie(it->date, it->time, it->operation, it->quiz_mode, it->set));
      EXPECT_EQ(std::tie(row.problems, row.right, row.score, row.seconds, row.missed),
                std::tie(it->problems, it->right, it->score, it->seconds, it->missed));
      if (parts != RowParts::kFields) {
        EXPECT_EQ(row.asked_problems, it->asked_problems);
        EXPECT_DOUBLE_EQ(row.asked_seconds, it->asked_seconds);
      }
      // The problems asked, most of a row's bytes, come only when asked for.
      EXPECT_EQ(row.asked, parts == RowParts::kAsked ? it->asked : std::nullopt);
    }
  }
}

}  // namespace
}  // namespace qd::hub::test
