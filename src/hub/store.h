// Everything the hub keeps, behind one interface with two implementations: SQLite (store_sqlite,
// hub.db in the hub's folder, the default) and PostgreSQL (store_postgres, for several hubs on
// one database). Both run the same numbered migrations at start and only prepared statements.
//
// Every method may be called from any thread at any time. A method that changes something has
// committed it when it returns. A failure of the database throws StoreError; a request the data
// refuses (a name that is taken, no such class) is an ordinary return value.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "hub/result_row.h"

namespace qd::hub {

class StoreError : public std::runtime_error {
 public:
  enum class Kind {
    Unavailable,  // locked, unreachable, or a fault that may pass: try again (503)
    Full,         // the disk under the database is full (507)
    Failed,       // anything else (500)
  };
  StoreError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

struct Teacher {
  int64_t id = 0;
  std::string name;
  std::string password_hash;
};

struct ClassInfo {
  int64_t id = 0;
  std::string name;
  std::string code;
  bool open = true;          // a closed class's code lets nobody join
  bool roster_only = false;  // only the pupils of its roster may join
};

struct PupilToken {
  int64_t class_id = 0;
  std::string pupil;
};

// The rows of one request to store for one pupil of one class.
struct ResultBatch {
  int64_t class_id = 0;
  std::string pupil;
  std::vector<ResultRow> rows;
};

struct BatchOutcome {
  int stored = 0;   // rows new to the store
  int already = 0;  // rows it had (the same class and id)
};

// A class's rows from `from` to `to` (dates "YYYY-MM-DD", both included) of one pupil and one
// operation; an empty field does not narrow.
struct ResultFilter {
  std::string from, to, pupil, operation;
};

inline constexpr int kResultPageRows = 1000;

// What a read of a class's rows hands on of each: its own fields (what the answers of rows
// show: id to missed, pupil and class); with the count and seconds of its problems asked (the
// class at a glance); or with the problems asked themselves too, most of a row's bytes. The
// less a read takes, the faster a term of rows comes.
enum class RowParts { kFields, kCounts, kAsked };

// A class's rows in the order of date, time, pupil and id, read a page at a time, so that a
// term of results is never whole in memory: each row is handed on as the store reads it.
class ResultReader {
 public:
  using Each = std::function<void(const RowView&)>;
  virtual ~ResultReader() = default;
  // Hands `each` the next page of rows (at most kResultPageRows); false once the last one was
  // handed. Throws StoreError.
  virtual bool NextPage(const Each& each) = 0;
};

class Store {
 public:
  virtual ~Store() = default;

  // Teachers, by name. Add is false when the name is taken; SetPassword and Remove are false
  // when there is no such teacher. Removing a teacher ends their sessions and leaves their
  // classes and results in the store (export --class still finds them).
  virtual bool AddTeacher(const std::string& name, const std::string& password_hash) = 0;
  virtual bool SetPassword(const std::string& name, const std::string& password_hash) = 0;
  virtual bool RemoveTeacher(const std::string& name) = 0;
  virtual std::vector<std::string> TeacherNames() = 0;
  virtual std::optional<Teacher> FindTeacher(const std::string& name) = 0;

  // Sessions, by the hash of their token; times in seconds since the epoch.
  // AddSession also forgets the sessions that ended before `now`.
  virtual void AddSession(const std::string& token_hash, int64_t teacher_id, int64_t now,
                          int64_t expires_at) = 0;
  virtual std::optional<int64_t> SessionTeacher(const std::string& token_hash, int64_t now) = 0;
  virtual void RemoveSession(const std::string& token_hash) = 0;

  // Classes. AddClass is nothing when the code is taken (the caller draws another).
  virtual std::optional<ClassInfo> AddClass(int64_t teacher_id, const std::string& name,
                                            const std::string& code) = 0;
  virtual std::vector<ClassInfo> Classes(int64_t teacher_id) = 0;
  // The class `class_id` if `teacher_id` made it.
  virtual std::optional<ClassInfo> FindClass(int64_t teacher_id, int64_t class_id) = 0;
  virtual std::optional<ClassInfo> FindClassByCode(const std::string& code) = 0;
  virtual void SetClassOpen(int64_t class_id, bool open) = 0;
  // Replaces the roster and whether joining is limited to it, in one commit.
  virtual void SetRoster(int64_t class_id, const std::vector<std::string>& pupils,
                         bool roster_only) = 0;
  virtual std::vector<std::string> Roster(int64_t class_id) = 0;
  virtual bool OnRoster(int64_t class_id, const std::string& pupil) = 0;

  // Pupil tokens, by the hash of the token.
  virtual void AddPupilToken(const std::string& token_hash, int64_t class_id,
                             const std::string& pupil) = 0;
  virtual std::optional<PupilToken> FindPupilToken(const std::string& token_hash) = 0;

  // How many AddResults may run at once to good effect: one for a database file with a single
  // writer, more for a server that writes several transactions at once.
  virtual int ConcurrentCommits() const { return 1; }
  // Stores every batch in one commit (group commit: what arrives together is synced once), a
  // row whose class already has its id counted as `already`. One outcome per batch, in order.
  virtual std::vector<BatchOutcome> AddResults(std::span<const ResultBatch> batches) = 0;
  // The reader of a class's rows of `filter`, at least their `parts`. A reader may keep a
  // connection of the store until it ends.
  virtual std::unique_ptr<ResultReader> ReadClassResults(int64_t class_id,
                                                         const ResultFilter& filter,
                                                         RowParts parts) = 0;
  // Each pupil with a row in the class, and the date and time of their newest row
  // ("2026-12-21 09:31:05").
  virtual std::map<std::string, std::string> LastSeen(int64_t class_id) = 0;

  // Throws unless the database answers.
  virtual void Ping() = 0;
  // A consistent copy of the whole database into the new file `path` (which must not exist),
  // while it is in use. PostgreSQL has its own tools for that (pg_dump): it throws there.
  virtual void Backup(const std::string& path) = 0;
};

// Calls `each` with every row of a class in order (at least its `parts`), reading them a page at
// a time; the row handed on is good during the call.
void ForEachClassResult(Store& store, int64_t class_id, const ResultFilter& filter,
                        const std::function<void(const StoredRow&)>& each, RowParts parts);

// The store of `database_url` (postgresql://... or postgres://...), or when it is empty the
// SQLite database hub.db in `folder` (made when missing); migrated to the newest schema.
// Throws StoreError when it cannot be opened.
std::unique_ptr<Store> OpenStore(const std::string& folder, const std::string& database_url);

}  // namespace qd::hub
