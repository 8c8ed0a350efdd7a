// The SQLite store: one database file in WAL mode, every commit synced (synchronous=FULL), so a
// result the hub has acknowledged survives a power cut; readers never wait for the writer.
#pragma once

#include <memory>
#include <string>

#include "hub/store.h"

namespace qd::hub {

// Opens (makes when missing) and migrates the database at `path`. Throws StoreError.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path);

// Makes or migrates the database at `path` up to the schema `version` only: how the tests make
// a database as an older hub left it.
void MigrateSqliteTo(const std::string& path, int version);

}  // namespace qd::hub
