// The hub under faults: killed while a class posts, its disk full, its database locked or its
// connections cut. Whatever it acknowledged is stored, once; what it did not store it did not
// acknowledge; and it comes back by itself.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "hub_process.h"

namespace qd::hub::test {
namespace {

using nlohmann::json;

constexpr const char* kPassword = "correct horse";

json RowsFrom(int first, int count) {
  json rows = json::array();
  for (int i = 0; i < count; ++i) rows.push_back(SampleRow(first + i));
  return rows;
}

std::set<std::string> StoredIds(HubClient& teacher, int64_t class_id, std::size_t* row_count) {
  auto read =
      teacher.Get("/api/classes/" + std::to_string(class_id) + "/results", teacher.Teacher());
  std::set<std::string> ids;
  if (!read || read->status != 200) {
    ADD_FAILURE() << "the class could not be read";
    return ids;
  }
  const json rows = BodyOf(read)["rows"];
  for (const json& row : rows) ids.insert(row["id"].get<std::string>());
  *row_count = rows.size();
  return ids;
}

TEST(HubFaults, AHubKilledWhile200PupilsPostKeepsEveryAcknowledgedRowOnce) {
  HubPlace place;
  AddTeacher(place, "Ms Smith", kPassword);
  auto hub = std::make_unique<HubProcess>(place);
  HubClient teacher(hub->port());
  teacher.Login("Ms Smith", kPassword);
  const auto [id, code] = teacher.AddClass("4B");
  constexpr int kPupils = 200;
  std::vector<std::string> tokens;
  for (int p = 0; p < kPupils; ++p)
    tokens.push_back(teacher.Join(code, "Pupil " + std::to_string(p)));

  std::mutex mutex;
  std::set<std::string> acknowledged, sent;
  std::atomic<int> acknowledgements{0};
  std::vector<std::thread> pupils;
  for (int p = 0; p < kPupils; ++p) {
    pupils.emplace_back([&, p, port = hub->port()] {
      HubClient pupil(port);
      for (int r = 0;; ++r) {
        const json row = SampleRow(p * 10000 + r);
        {
          std::lock_guard lock(mutex);
          sent.insert(row["id"].get<std::string>());
        }
        auto result = pupil.Send("POST", "/api/results", json{{"rows", json::array({row})}},
                                 HubClient::Pupil(tokens[static_cast<std::size_t>(p)]));
        if (!result || result->status != 200) return;  // the hub is gone
        std::lock_guard lock(mutex);
        acknowledged.insert(row["id"].get<std::string>());
        ++acknowledgements;
      }
    });
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (acknowledgements < 2 * kPupils && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  hub->Kill();
  for (std::thread& pupil : pupils) pupil.join();
  ASSERT_GE(acknowledgements, 2 * kPupils) << "the pupils' posts were too slow";

  hub = std::make_unique<HubProcess>(place);
  HubClient after(hub->port());
  after.Login("Ms Smith", kPassword);
  std::size_t row_count = 0;
  const std::set<std::string> stored = StoredIds(after, id, &row_count);
  EXPECT_EQ(row_count, stored.size()) << "a row is stored twice";
  for (const std::string& row_id : acknowledged) {
    ASSERT_TRUE(stored.count(row_id)) << row_id << " was acknowledged and is lost";
  }
  for (const std::string& row_id : stored) EXPECT_TRUE(sent.count(row_id)) << row_id;
}

// A hub whose --folder is a tmpfs of 2 MiB of its own, in a mount namespace that ends with it;
// nothing when this machine cannot make one (not root, no user namespaces).
std::vector<std::string> SmallDiskWrapper(const std::filesystem::path& folder,
                                          const std::filesystem::path& seed_database) {
  const std::string script =
      "mount -t tmpfs -o size=2m tmpfs \"$1\" && cp \"$2\" \"$1/hub.db\" && shift 2 && "
      "exec \"$@\"";
  for (const char* flags : {"-m", "-rm"}) {
    const std::string probe = std::string("unshare ") + flags + " sh -c 'mount -t tmpfs tmpfs \"" +
                              folder.string() + "\"' 2>/dev/null";
    if (std::system(probe.c_str()) == 0) {
      return {"unshare", flags, "sh", "-c", script, "sh", folder.string(), seed_database.string()};
    }
  }
  return {};
}

TEST(HubFaults, AFullDiskAnswers507AndNothingAcknowledgedIsLost) {
  HubPlace place;
  if (place.postgres()) GTEST_SKIP() << "the PostgreSQL server's disk is not the hub's";
  AddTeacher(place, "Ms Smith", kPassword);
  const auto small = place.folder() / "small";
  std::filesystem::create_directory(small);
  const std::vector<std::string> wrapper = SmallDiskWrapper(small, place.folder() / "hub.db");
  if (wrapper.empty()) GTEST_SKIP() << "no mount namespace with a tmpfs can be made here";
  HubProcess hub(place, {"--folder", small.string()}, wrapper);
  HubClient teacher(hub.port());
  teacher.Login("Ms Smith", kPassword);
  const auto [id, code] = teacher.AddClass("4B");
  const std::string token = teacher.Join(code, "Ann");

  std::set<std::string> acknowledged;
  int refused_first = -1;
  for (int request = 0; request < 400 && refused_first < 0; ++request) {
    const json rows = RowsFrom(request * 100, 100);
    auto result =
        teacher.Send("POST", "/api/results", json{{"rows", rows}}, HubClient::Pupil(token));
    ASSERT_TRUE(result);
    if (result->status != 200) {
      EXPECT_EQ(result->status, 507) << result->body;
      refused_first = request * 100;
      break;
    }
    for (const json& row : rows) acknowledged.insert(row["id"].get<std::string>());
  }
  ASSERT_GE(refused_first, 0) << "2 MiB never filled";
  auto again = teacher.Send("POST", "/api/results", json{{"rows", RowsFrom(refused_first, 100)}},
                            HubClient::Pupil(token));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 507) << "a full disk stays full";

  std::size_t row_count = 0;
  const std::set<std::string> stored = StoredIds(teacher, id, &row_count);
  EXPECT_EQ(stored, acknowledged) << "every acknowledged row, and nothing of a refused request";
}

// Holds the write lock of the hub's database until Release: SQLite's, or PostgreSQL's on the
// results table.
class DatabaseLock {
 public:
  explicit DatabaseLock(const HubPlace& place) {
    if (place.postgres()) {
      postgres_ = PQconnectdb(place.database_url().c_str());
      Sql("BEGIN; LOCK TABLE results IN ACCESS EXCLUSIVE MODE");
    } else {
      EXPECT_EQ(sqlite3_open((place.folder() / "hub.db").c_str(), &sqlite_), SQLITE_OK);
      Sql("BEGIN EXCLUSIVE");
    }
  }
  ~DatabaseLock() {
    Release();
    if (postgres_) PQfinish(postgres_);
    if (sqlite_) sqlite3_close(sqlite_);
  }
  void Release() {
    if (!held_) return;
    Sql("ROLLBACK");
    held_ = false;
  }

 private:
  void Sql(const char* sql) {
    if (postgres_) {
      PGresult* result = PQexec(postgres_, sql);
      EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(postgres_);
      PQclear(result);
    } else {
      EXPECT_EQ(sqlite3_exec(sqlite_, sql, nullptr, nullptr, nullptr), SQLITE_OK)
          << sqlite3_errmsg(sqlite_);
    }
  }
  PGconn* postgres_ = nullptr;
  sqlite3* sqlite_ = nullptr;
  bool held_ = true;
};

TEST(HubFaults, ALockedDatabaseAnswers503AndTheHubGoesOnWhenItIsFree) {
  HubPlace place;
  AddTeacher(place, "Ms Smith", kPassword);
  HubProcess hub(place);
  HubClient teacher(hub.port());
  teacher.Login("Ms Smith", kPassword);
  const auto [id, code] = teacher.AddClass("4B");
  const std::string token = teacher.Join(code, "Ann");
  const auto post = [&](int first) {
    auto result = teacher.Send("POST", "/api/results", json{{"rows", RowsFrom(first, 3)}},
                               HubClient::Pupil(token));
    return result ? result->status : -1;
  };
  {
    DatabaseLock lock(place);
    auto refused = teacher.Send("POST", "/api/results", json{{"rows", RowsFrom(1, 3)}},
                                HubClient::Pupil(token));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(refused->get_header_value("Retry-After"), "5");
    lock.Release();
    EXPECT_EQ(post(1), 200) << "the same rows again, once the lock is gone";
  }
  std::size_t row_count = 0;
  EXPECT_EQ(StoredIds(teacher, id, &row_count).size(), 3u);
}

TEST(HubFaults, TheHubReconnectsWhenItsDatabaseConnectionsAreCut) {
  HubPlace place;
  if (!place.postgres()) GTEST_SKIP() << "hub.db has no connections to cut";
  AddTeacher(place, "Ms Smith", kPassword);
  HubProcess hub(place);
  HubClient teacher(hub.port());
  teacher.Login("Ms Smith", kPassword);
  const auto [id, code] = teacher.AddClass("4B");
  const std::string token = teacher.Join(code, "Ann");
  PGconn* admin = PQconnectdb(place.database_url().c_str());
  PGresult* cut = PQexec(admin,
                         "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                         "datname = current_database() AND pid <> pg_backend_pid()");
  EXPECT_EQ(PQresultStatus(cut), PGRES_TUPLES_OK);
  PQclear(cut);
  PQfinish(admin);

  std::vector<int> statuses;
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto result = teacher.Send("POST", "/api/results", json{{"rows", RowsFrom(1, 2)}},
                               HubClient::Pupil(token));
    statuses.push_back(result ? result->status : -1);
    if (statuses.back() == 200) break;
  }
  EXPECT_EQ(statuses.back(), 200) << "the hub did not come back";
  EXPECT_LE(statuses.size(), 2u) << "one failed request at most";
  if (statuses.size() == 2) {
    EXPECT_EQ(statuses.front(), 503);
  }
}

}  // namespace
}  // namespace qd::hub::test
