// The SQLite store's own behaviour: the WAL copied into the database file by the store's
// checkpoints while it is open, not only when the last connection closes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "hub/store.h"
#include "hub_process.h"

namespace qd::hub::test {
namespace {

namespace fs = std::filesystem;

TEST(SqliteStore, CommitsReachTheDatabaseFileWhileTheStoreIsOpen) {
  HubPlace place;
  if (place.postgres()) GTEST_SKIP() << "the WAL is SQLite's";
  const std::unique_ptr<Store> store = OpenStore(place.folder().string(), "");
  ASSERT_TRUE(store->AddTeacher("Ms Ames", "x"));
  const ClassInfo info = *store->AddClass(store->FindTeacher("Ms Ames")->id, "4B", "ABCDEF");
  const fs::path file = place.folder() / "hub.db";
  const auto before = fs::file_size(file);
  // One row a commit, as pupils post: well past the WAL's checkpoint mark.
  for (int n = 1; n <= 800; ++n) {
    ResultRow row = std::get<ResultRow>(ParseRow(SampleRow(n)));
    store->AddResults(std::vector<ResultBatch>{{info.id, "Al", {row}}});
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (fs::file_size(file) < before + 100 * 1024 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_GE(fs::file_size(file), before + 100 * 1024)
      << "the rows are still only in the WAL (" << fs::file_size(place.folder() / "hub.db-wal")
      << " bytes)";
  EXPECT_EQ(ClassRows(*store, info.id).size(), 800u);
}

}  // namespace
}  // namespace qd::hub::test
