#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "hub/store.h"
#include "hub/store_postgres.h"
#include "hub/store_sqlite.h"

namespace qd::hub {
namespace {

bool IsPostgresUrl(const std::string& url) {
  return url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
}

// Makes `folder` and the folders above it when missing.
void MakeFolder(const std::string& folder) {
  std::string path;
  for (std::size_t at = 0; at != std::string::npos;) {
    at = folder.find('/', at + 1);
    path = folder.substr(0, at);
    if (path.empty() || ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) continue;
    throw StoreError(StoreError::Kind::Failed,
                     "cannot make the folder " + path + ": " + std::strerror(errno));
  }
}

}  // namespace

void ForEachClassResult(Store& store, int64_t class_id, const ResultFilter& filter,
                        const std::function<void(const StoredRow&)>& each, RowParts parts) {
  const std::unique_ptr<ResultReader> reader = store.ReadClassResults(class_id, filter, parts);
  StoredRow row;
  const ResultReader::Each copy = [&](const RowView& view) {
    CopyRow(view, row);
    each(row);
  };
  while (reader->NextPage(copy)) {
  }
}

std::unique_ptr<Store> OpenStore(const std::string& folder, const std::string& database_url) {
  if (!database_url.empty()) {
    if (!IsPostgresUrl(database_url)) {
      throw StoreError(StoreError::Kind::Failed,
                       "--database takes a URL postgresql://...; without it the hub keeps hub.db "
                       "in its folder");
    }
    return OpenPostgresStore(database_url);
  }
  MakeFolder(folder);
  return OpenSqliteStore(folder + "/hub.db");
}

}  // namespace qd::hub
