// The PostgreSQL store, for a district that runs several hubs on one database: the same schema
// and migrations as the SQLite store, through libpq, every statement prepared once per
// connection; a connection that breaks is dropped and a new one opened on the next request.
#pragma once

#include <memory>
#include <string>

#include "hub/store.h"

namespace qd::hub {

// Connects to `url` (postgresql://...) and migrates the schema. Throws StoreError.
std::unique_ptr<Store> OpenPostgresStore(const std::string& url);

// Makes or migrates the schema at `url` up to the version `version` only: how the tests make a
// database as an older hub left it.
void MigratePostgresTo(const std::string& url, int version);

}  // namespace qd::hub
