// The store's migrations on a database as an older hub left it, with rows in it (SQLite, or
// PostgreSQL under tests/hub/with_postgres.sh): every row and its problems asked are still there
// afterwards, read back in order, with the numbers the newer schema keeps for them.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "hub/store.h"
#include "hub/store_postgres.h"
#include "hub/store_sqlite.h"
#include "hub_process.h"

namespace qd::hub::test {
namespace {

// A teacher, a class and three rows as the schema of version 2 kept them (the problems asked
// in a table of their own), inserted out of their reading order; the same SQL in both dialects.
constexpr const char* kRowsOfVersion2 =
    "INSERT INTO teachers (name, password_hash) VALUES ('Ms Ames', 'x');"
    "INSERT INTO classes (teacher_id, name, code) SELECT id, '4B', 'ABCDEF' FROM teachers;"
    "INSERT INTO results (class_id, row_id, pupil, date, time, operation, quiz_mode, set_number,"
    "  problems, right_count, score, seconds, missed) VALUES"
    "  ((SELECT id FROM classes), '00000000-0000-4000-8000-000000000003', 'Bo', '2026-12-02',"
    "   '09:00:00', 'Add', 1, 1, 2, 2, 100, NULL, ''),"
    "  ((SELECT id FROM classes), '00000000-0000-4000-8000-000000000001', 'Al', '2026-12-03',"
    "   '08:00:00', 'Add', 3, 0, 5, 4, 80, 95, '7+5=12'),"
    "  ((SELECT id FROM classes), '00000000-0000-4000-8000-000000000002', 'Al', '2026-12-02',"
    "   '09:00:00', 'Add', 1, 2, 3, 2, 66.7, NULL, '1+1=2');"
    "INSERT INTO results_asked (class_id, row_id, asked) VALUES"
    "  ((SELECT id FROM classes), '00000000-0000-4000-8000-000000000003',"
    "   '[{\"top\":1,\"sign\":\"+\",\"bottom\":2,\"answer\":3,\"tries\":1,\"right\":true,"
    "\"seconds\":2.4},{\"top\":2,\"sign\":\"+\",\"bottom\":2,\"answer\":4,\"tries\":1,"
    "\"right\":true,\"seconds\":0.1}]'),"
    "  ((SELECT id FROM classes), '00000000-0000-4000-8000-000000000002',"
    "   '[{\"top\":1,\"sign\":\"+\",\"bottom\":1,\"answer\":2,\"tries\":2,\"right\":false,"
    "\"seconds\":1},{\"top\":3,\"sign\":\"+\",\"bottom\":1,\"answer\":4,\"tries\":1,"
    "\"right\":true,\"seconds\":1.5},{\"top\":4,\"sign\":\"+\",\"bottom\":4,\"answer\":8,"
    "\"tries\":1,\"right\":true,\"seconds\":0.25}]');";

// The place's database made by the migrations up to `version`, then `sql` run on it.
void MakeOlderDatabase(const HubPlace& place, int version, const char* sql) {
  if (place.postgres()) {
    MigratePostgresTo(place.database_url(), version);
    PGconn* connection = PQconnectdb(place.database_url().c_str());
    PGresult* result = PQexec(connection, sql);
    EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    return;
  }
  const std::string path = (place.folder() / "hub.db").string();
  MigrateSqliteTo(path, version);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(StoreMigration, RowsOfAnOlderSchemaKeepTheirProblemsAndReadInOrder) {
  HubPlace place;
  MakeOlderDatabase(place, 2, kRowsOfVersion2);
  const std::unique_ptr<Store> store = OpenStore(place.folder().string(), place.database_url());
  const ClassInfo info = *store->FindClassByCode("ABCDEF");

  const std::vector<StoredRow> rows = ClassRows(*store, info.id, {}, RowParts::kAsked);
  ASSERT_EQ(rows.size(), 3u);
  struct Expected {
    const char* id_end;
    const char* pupil;
    int asked_problems;
    double asked_seconds;
    bool has_asked;
  };
  const Expected expected[] = {
      {"002", "Al", 3, 1 + 1.5 + 0.25, true},
      {"003", "Bo", 2, 2.4 + 0.1, true},
      {"001", "Al", 0, 0, false},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const ResultRow& row = rows[i].row;
    EXPECT_TRUE(row.id.ends_with(expected[i].id_end)) << row.id;
    EXPECT_EQ(rows[i].pupil, expected[i].pupil);
    EXPECT_EQ(rows[i].class_code, "ABCDEF");
    EXPECT_EQ(row.asked_problems, expected[i].asked_problems);
    EXPECT_DOUBLE_EQ(row.asked_seconds, expected[i].asked_seconds);
    EXPECT_EQ(row.asked.has_value(), expected[i].has_asked);
  }
  EXPECT_TRUE(rows[0].row.asked->find("\"seconds\":0.25") != std::string::npos);
  EXPECT_EQ(rows[2].row.seconds, 95);
  EXPECT_EQ(rows[2].row.missed, "7+5=12");
  EXPECT_DOUBLE_EQ(rows[0].row.score, 66.7);

  // An id the older hub stored is still known: sent again (even with another time) it is
  // `already`, and a new row goes in beside them.
  ResultRow again = rows[1].row;
  again.time = "10:00:00";
  ResultRow fresh = rows[1].row;
  fresh.id = "00000000-0000-4000-8000-000000000004";
  const std::vector<BatchOutcome> outcome =
      store->AddResults(std::vector<ResultBatch>{{info.id, "Bo", {again, fresh}}});
  EXPECT_EQ(outcome[0].stored, 1);
  EXPECT_EQ(outcome[0].already, 1);
  const std::vector<StoredRow> after = ClassRows(*store, info.id, {}, RowParts::kAsked);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[2].row.id, fresh.id);
  EXPECT_EQ(after[2].row.asked, rows[1].row.asked);
  EXPECT_EQ(after[2].row.asked_problems, 2);
}

}  // namespace
}  // namespace qd::hub::test
