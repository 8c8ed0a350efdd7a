// A store of its own (SQLite, or PostgreSQL under tests/hub/with_postgres.sh) with one teacher
// and two of her classes: the class a test works on, and another whose rows must stay apart.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "hub/store.h"
#include "hub_process.h"

namespace qd::hub::test {

class StoreWithTwoClasses : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = OpenStore(place_.folder().string(), place_.database_url());
    ASSERT_TRUE(store_->AddTeacher("Ms Ames", "x"));
    const int64_t teacher = store_->FindTeacher("Ms Ames")->id;
    class_ = store_->AddClass(teacher, "4B", "ABCDEF")->id;
    other_ = store_->AddClass(teacher, "4C", "GHJKMN")->id;
  }

  HubPlace place_;
  std::unique_ptr<Store> store_;
  int64_t class_ = 0, other_ = 0;
};

}  // namespace qd::hub::test
