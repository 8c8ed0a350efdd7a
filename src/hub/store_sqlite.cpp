#include "hub/store_sqlite.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>

#include "hub/connection_pool.h"

namespace qd::hub {
namespace {

using Kind = StoreError::Kind;

// The schema, one step per version. A step that has landed is never edited: a change is a new
// step at the end.
constexpr std::array<const char*, 3> kMigrations{
    // 1: teachers, their sessions and classes, rosters, pupil tokens and results.
    "CREATE TABLE teachers (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,"
    "  password_hash TEXT NOT NULL);"
    "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY,"
    "  teacher_id INTEGER NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,"
    "  expires_at INTEGER NOT NULL);"
    "CREATE TABLE classes (id INTEGER PRIMARY KEY,"
    "  teacher_id INTEGER REFERENCES teachers(id) ON DELETE SET NULL,"
    "  name TEXT NOT NULL, code TEXT NOT NULL UNIQUE, open INTEGER NOT NULL DEFAULT 1,"
    "  roster_only INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX classes_by_teacher ON classes(teacher_id);"
    "CREATE TABLE roster (class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,"
    "  pupil TEXT NOT NULL, PRIMARY KEY (class_id, pupil));"
    "CREATE TABLE pupil_tokens (token_hash TEXT PRIMARY KEY,"
    "  class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE, pupil TEXT NOT NULL);"
    "CREATE TABLE results (class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,"
    "  row_id TEXT NOT NULL, pupil TEXT NOT NULL, date TEXT NOT NULL, time TEXT NOT NULL,"
    "  operation TEXT NOT NULL, quiz_mode INTEGER NOT NULL, set_number INTEGER NOT NULL,"
    "  problems INTEGER NOT NULL, right_count INTEGER NOT NULL, score REAL NOT NULL,"
    "  seconds INTEGER, missed TEXT NOT NULL, asked TEXT,"
    "  PRIMARY KEY (class_id, row_id)) WITHOUT ROWID;"
    "CREATE INDEX results_by_date ON results(class_id, date, time);",
    // 2: a class's rows read a page at a time, in the order of the pages; the problems asked,
    // most of a row's bytes, in a table of their own, so that reading rows without them is
    // quick.
    "DROP INDEX results_by_date;"
    "CREATE INDEX results_in_order ON results(class_id, date, time, pupil, row_id);"
    "CREATE TABLE results_asked (class_id INTEGER NOT NULL, row_id TEXT NOT NULL,"
    "  asked TEXT NOT NULL, PRIMARY KEY (class_id, row_id),"
    "  FOREIGN KEY (class_id, row_id) REFERENCES results(class_id, row_id) ON DELETE CASCADE)"
    "  WITHOUT ROWID;"
    "INSERT INTO results_asked SELECT class_id, row_id, asked FROM results"
    "  WHERE asked IS NOT NULL;"
    "ALTER TABLE results DROP COLUMN asked;",
    // 3: a class's rows kept in the order they are read (date, time, pupil, id), the table
    // itself and the problems asked, so that a term of them is read in one walk along each;
    // an id sent again is found by its own index. Each row keeps the number of its problems
    // asked and their seconds, so that the class at a glance reads no lists. The old tables go
    // only once their rows are copied, the problems' table first: dropping the rows first would
    // take the problems with them (ON DELETE CASCADE).
    "CREATE TABLE results_v3 (class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,"
    "  date TEXT NOT NULL, time TEXT NOT NULL, pupil TEXT NOT NULL, row_id TEXT NOT NULL,"
    "  operation TEXT NOT NULL, quiz_mode INTEGER NOT NULL, set_number INTEGER NOT NULL,"
    "  problems INTEGER NOT NULL, right_count INTEGER NOT NULL, score REAL NOT NULL,"
    "  seconds INTEGER, missed TEXT NOT NULL, asked_problems INTEGER NOT NULL,"
    "  asked_seconds REAL NOT NULL, PRIMARY KEY (class_id, date, time, pupil, row_id))"
    "  WITHOUT ROWID;"
    "INSERT INTO results_v3 SELECT r.class_id, r.date, r.time, r.pupil, r.row_id, r.operation,"
    "  r.quiz_mode, r.set_number, r.problems, r.right_count, r.score, r.seconds, r.missed,"
    "  coalesce(json_array_length(a.asked), 0),"
    "  coalesce((SELECT sum(json_extract(p.value, '$.seconds')) FROM json_each(a.asked) p), 0)"
    "  FROM results r LEFT JOIN results_asked a ON a.class_id = r.class_id"
    "  AND a.row_id = r.row_id;"
    "CREATE TABLE results_asked_v3 (class_id INTEGER NOT NULL, date TEXT NOT NULL,"
    "  time TEXT NOT NULL, pupil TEXT NOT NULL, row_id TEXT NOT NULL, asked TEXT NOT NULL,"
    "  PRIMARY KEY (class_id, date, time, pupil, row_id),"
    "  FOREIGN KEY (class_id, date, time, pupil, row_id) REFERENCES results_v3 ON DELETE CASCADE)"
    "  WITHOUT ROWID;"
    "INSERT INTO results_asked_v3 SELECT r.class_id, r.date, r.time, r.pupil, r.row_id, a.asked"
    "  FROM results_asked a JOIN results r ON r.class_id = a.class_id AND r.row_id = a.row_id;"
    "DROP TABLE results_asked;"
    "DROP TABLE results;"
    "ALTER TABLE results_v3 RENAME TO results;"
    "ALTER TABLE results_asked_v3 RENAME TO results_asked;"
    "CREATE UNIQUE INDEX results_by_id ON results(class_id, row_id);",
};

// A page of a class's rows, with or without the problems asked: the columns of RowOf. Both
// tables are kept in the order of the page, so the page is a walk along each.
#define QD_RESULTS_PAGE(ASKED, JOIN_ASKED)                                               \
  "SELECT r.row_id, r.date, r.time, r.operation, r.quiz_mode, r.set_number, r.problems," \
  " r.right_count, r.score, r.seconds, r.missed, " ASKED                                 \
  ", r.pupil, r.asked_problems, r.asked_seconds FROM results r " JOIN_ASKED              \
  " WHERE r.class_id = ?1 AND (?2 = '' OR r.date >= ?2) AND (?3 = '' OR r.date <= ?3)"   \
  " AND (?4 = '' OR r.pupil = ?4) AND (?5 = '' OR r.operation = ?5)"                     \
  " AND (r.date, r.time, r.pupil, r.row_id) > (?6, ?7, ?8, ?9)"                          \
  " ORDER BY r.date, r.time, r.pupil, r.row_id LIMIT ?10"
constexpr const char* kPageWithAsked =
    QD_RESULTS_PAGE("a.asked",
                    "LEFT JOIN results_asked a ON a.class_id = r.class_id AND a.date = r.date"
                    " AND a.time = r.time AND a.pupil = r.pupil AND a.row_id = r.row_id");
constexpr const char* kPage = QD_RESULTS_PAGE("NULL", "");
#undef QD_RESULTS_PAGE

constexpr int kBusyTimeoutMs = 3000;

StoreError ErrorOf(sqlite3* db, int rc) {
  const int primary = rc & 0xFF;
  const Kind kind = primary == SQLITE_FULL ? Kind::Full
                    : primary == SQLITE_BUSY || primary == SQLITE_LOCKED ||
                            primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN ||
                            primary == SQLITE_READONLY || primary == SQLITE_PROTOCOL
                        ? Kind::Unavailable
                        : Kind::Failed;
  return StoreError(kind, std::string("SQLite: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

class Connection {
 public:
  explicit Connection(const std::string& path) {
    const int rc =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      StoreError error = ErrorOf(db_, rc);
      sqlite3_close(db_);
      throw error;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // A small page cache per connection: the hub has one connection per busy thread, and the
    // operating system caches the file for all of them.
    Exec(
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;"
        "PRAGMA cache_size=-512;");
  }
  ~Connection() {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Calls `committed(frames)` after each commit of this connection with the frames now in the
  // WAL, instead of checkpointing in the commit itself (SQLite's automatic checkpoint).
  template <class Committed>
  void OnCommit(Committed* committed) {
    sqlite3_wal_hook(
        db_,
        [](void* target, sqlite3*, const char*, int frames) {
          (*static_cast<Committed*>(target))(frames);
          return SQLITE_OK;
        },
        committed);
  }

  bool Healthy() const { return true; }
  sqlite3* db() { return db_; }

  void Exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw ErrorOf(db_, rc);
  }

  // The prepared statement of `sql`, made on first use and kept with the connection.
  sqlite3_stmt* Prepared(const char* sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) throw ErrorOf(db_, rc);
    statements_.emplace(sql, statement);
    return statement;
  }

 private:
  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> statements_;
};

// One run of a prepared statement: parameters bound in order, rows stepped, reset at the end.
class Query {
 public:
  template <class... Args>
  Query(Connection& connection, const char* sql, const Args&... args)
      : db_(connection.db()), statement_(connection.Prepared(sql)) {
    int index = 0;
    (Bind(++index, args), ...);
  }
  ~Query() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // True while there is a row to read.
  bool Next() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw ErrorOf(db_, rc);
  }
  void Run() {
    while (Next()) {
    }
  }
  int Changes() const { return sqlite3_changes(db_); }

  int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
  double Real(int column) const { return sqlite3_column_double(statement_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  std::string Text(int column) const { return std::string(View(column)); }
  // The text of `column` in the statement's own buffer, good until the next step.
  std::string_view View(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    return text ? std::string_view(
                      reinterpret_cast<const char*>(text),
                      static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string_view();
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) throw ErrorOf(db_, rc);
  }
  void Bind(int index, int64_t value) { Check(sqlite3_bind_int64(statement_, index, value)); }
  void Bind(int index, int value) { Check(sqlite3_bind_int(statement_, index, value)); }
  void Bind(int index, bool value) { Check(sqlite3_bind_int(statement_, index, value ? 1 : 0)); }
  void Bind(int index, double value) { Check(sqlite3_bind_double(statement_, index, value)); }
  void Bind(int index, const std::string& value) {
    Check(sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT));
  }
  void Bind(int index, const std::optional<int>& value) {
    Check(value ? sqlite3_bind_int(statement_, index, *value)
                : sqlite3_bind_null(statement_, index));
  }
  void Bind(int index, const std::optional<std::string>& value) {
    if (value) return Bind(index, *value);
    Check(sqlite3_bind_null(statement_, index));
  }

  sqlite3* db_;
  sqlite3_stmt* statement_;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back when left by an exception.
class Transaction {
 public:
  explicit Transaction(Connection& connection) : connection_(connection) {
    Query(connection_, "BEGIN IMMEDIATE").Run();
  }
  ~Transaction() {
    if (!committed_) sqlite3_exec(connection_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    Query(connection_, "COMMIT").Run();
    committed_ = true;
  }

 private:
  Connection& connection_;
  bool committed_ = false;
};

// Migrates to the schema `last` (the newest unless a test asks for an older one).
void Migrate(Connection& connection, std::size_t last = kMigrations.size()) {
  Transaction transaction(connection);
  connection.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  int64_t version = 0;
  {
    Query query(connection, "SELECT max(version) FROM schema_version");
    if (query.Next() && !query.IsNull(0)) version = query.Int(0);
  }
  if (version > static_cast<int64_t>(kMigrations.size())) {
    throw StoreError(Kind::Failed, "the database was made by a newer quizdrill-hub (schema " +
                                       std::to_string(version) + "); update this one");
  }
  for (auto step = static_cast<std::size_t>(version); step < last; ++step) {
    connection.Exec(kMigrations[step]);
    Query(connection, "INSERT INTO schema_version (version) VALUES (?)",
          static_cast<int64_t>(step + 1))
        .Run();
  }
  transaction.Commit();
}

// Copies the WAL into the database file on a thread of its own once the WAL has grown past
// SQLite's usual mark, so that a commit only appends to the WAL and syncs it: it never waits
// while pages are copied and the database file is synced. The checkpoint syncs as every
// connection here does (synchronous=FULL), and a writer reuses the WAL only after it is copied
// and synced.
class Checkpointer {
 public:
  // The thread starts with every signal blocked, whenever the store is opened: a stop signal is
  // for the thread that stops the hub, and one delivered here would end the process at once.
  explicit Checkpointer(const std::string& path) : connection_(path) {
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    thread_ = std::thread([this] { CheckpointLoop(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Told after every commit how many frames the WAL has.
  void operator()(int frames) {
    if (frames < kCheckpointFrames) return;
    {
      std::lock_guard lock(mutex_);
      due_ = true;
    }
    wake_.notify_one();
  }

 private:
  static constexpr int kCheckpointFrames = 1000;

  void CheckpointLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || due_; });
      if (stopping_) return;
      due_ = false;
      lock.unlock();
      // Passive: copies what no reader still needs and waits for nobody; what is left waits
      // for the next one. A failure leaves the WAL as it is, for the next one too.
      sqlite3_wal_checkpoint_v2(connection_.db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                nullptr);
      lock.lock();
    }
  }

  Connection connection_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false, stopping_ = false;
  std::thread thread_;
};

// The row of a page's statement (kPage, kPageWithAsked) where it stands, of the class `code`.
RowView RowOf(const Query& query, std::string_view code) {
  RowView r;
  r.id = query.View(0), r.date = query.View(1), r.time = query.View(2);
  r.operation = query.View(3);
  r.quiz_mode = static_cast<int>(query.Int(4)), r.set = static_cast<int>(query.Int(5));
  r.problems = static_cast<int>(query.Int(6)), r.right = static_cast<int>(query.Int(7));
  r.score = query.Real(8);
  if (!query.IsNull(9)) r.seconds = static_cast<int>(query.Int(9));
  r.missed = query.View(10);
  if (!query.IsNull(11)) r.asked = query.View(11);
  r.pupil = query.View(12), r.class_code = code;
  r.asked_problems = static_cast<int>(query.Int(13)), r.asked_seconds = query.Real(14);
  return r;
}

// A class's rows, each page a statement of its own that starts after the row where the last
// one ended: no read stays open while the answer of a page is on its way (a checkpoint would
// wait for it), and a page is one walk along the table, which is kept in this order.
class SqliteResultReader final : public ResultReader {
 public:
  SqliteResultReader(ConnectionPool<Connection>& pool, int64_t class_id, ResultFilter filter,
                     RowParts parts)
      : pool_(pool),
        class_id_(class_id),
        filter_(std::move(filter)),
        with_asked_(parts == RowParts::kAsked) {
    // The first page starts at the filter's first date, where the table's order seeks to (no
    // row has an empty time), rather than at the class's first row.
    after_.date = filter_.from;
  }

  bool NextPage(const Each& each) override {
    if (done_) return false;
    auto c = pool_.Borrow();
    if (!code_) {
      Query code(*c, "SELECT code FROM classes WHERE id = ?", class_id_);
      code_ = code.Next() ? code.Text(0) : std::string();
    }
    Query query(*c, with_asked_ ? kPageWithAsked : kPage, class_id_, filter_.from, filter_.to,
                filter_.pupil, filter_.operation, after_.date, after_.time, after_.pupil, after_.id,
                kResultPageRows);
    int rows = 0;
    while (query.Next()) {
      const RowView row = RowOf(query, *code_);
      each(row);
      after_.date.assign(row.date), after_.time.assign(row.time);
      after_.pupil.assign(row.pupil), after_.id.assign(row.id);
      ++rows;
    }
    done_ = rows < kResultPageRows;
    return !done_;
  }

 private:
  struct Key {
    std::string date, time, pupil, id;
  };
  ConnectionPool<Connection>& pool_;
  int64_t class_id_;
  ResultFilter filter_;
  bool with_asked_;
  Key after_;
  std::optional<std::string> code_;  // the class's, read with the first page
  bool done_ = false;
};

ClassInfo ClassOf(const Query& query) {
  return ClassInfo{query.Int(0), query.Text(1), query.Text(2), query.Int(3) != 0,
                   query.Int(4) != 0};
}

class SqliteStore final : public Store {
 public:
  explicit SqliteStore(std::string path)
      : path_(std::move(path)), checkpointer_(path_), pool_([this] {
          auto connection = std::make_unique<Connection>(path_);
          connection->OnCommit(&checkpointer_);
          return connection;
        }) {
    auto connection = pool_.Borrow();
    Migrate(*connection);
  }

  bool AddTeacher(const std::string& name, const std::string& hash) override {
    auto c = pool_.Borrow();
    Query query(*c,
                "INSERT INTO teachers (name, password_hash) VALUES (?, ?) ON CONFLICT DO NOTHING",
                name, hash);
    query.Run();
    return query.Changes() == 1;
  }

  bool SetPassword(const std::string& name, const std::string& hash) override {
    auto c = pool_.Borrow();
    Transaction transaction(*c);
    Query update(*c, "UPDATE teachers SET password_hash = ? WHERE name = ?", hash, name);
    update.Run();
    if (update.Changes() != 1) return false;
    // A new password ends every session of the old one.
    Query(*c, "DELETE FROM sessions WHERE teacher_id = (SELECT id FROM teachers WHERE name = ?)",
          name)
        .Run();
    transaction.Commit();
    return true;
  }

  bool RemoveTeacher(const std::string& name) override {
    auto c = pool_.Borrow();
    Query query(*c, "DELETE FROM teachers WHERE name = ?", name);
    query.Run();
    return query.Changes() == 1;
  }

  std::vector<std::string> TeacherNames() override {
    auto c = pool_.Borrow();
    std::vector<std::string> names;
    Query query(*c, "SELECT name FROM teachers ORDER BY name");
    while (query.Next()) names.push_back(query.Text(0));
    return names;
  }

  std::optional<Teacher> FindTeacher(const std::string& name) override {
    auto c = pool_.Borrow();
    Query query(*c, "SELECT id, name, password_hash FROM teachers WHERE name = ?", name);
    if (!query.Next()) return std::nullopt;
    return Teacher{query.Int(0), query.Text(1), query.Text(2)};
  }

  void AddSession(const std::string& token_hash, int64_t teacher_id, int64_t now,
                  int64_t expires_at) override {
    auto c = pool_.Borrow();
    Transaction transaction(*c);
    Query(*c, "DELETE FROM sessions WHERE expires_at <= ?", now).Run();
    Query(*c, "INSERT INTO sessions (token_hash, teacher_id, expires_at) VALUES (?, ?, ?)",
          token_hash, teacher_id, expires_at)
        .Run();
    transaction.Commit();
  }

  std::optional<int64_t> SessionTeacher(const std::string& token_hash, int64_t now) override {
    auto c = pool_.Borrow();
    Query query(*c, "SELECT teacher_id FROM sessions WHERE token_hash = ? AND expires_at > ?",
                token_hash, now);
    if (!query.Next()) return std::nullopt;
    return query.Int(0);
  }

  void RemoveSession(const std::string& token_hash) override {
    auto c = pool_.Borrow();
    Query(*c, "DELETE FROM sessions WHERE token_hash = ?", token_hash).Run();
  }

  std::optional<ClassInfo> AddClass(int64_t teacher_id, const std::string& name,
                                    const std::string& code) override {
    auto c = pool_.Borrow();
    Query query(*c,
                "INSERT INTO classes (teacher_id, name, code) VALUES (?, ?, ?) "
                "ON CONFLICT DO NOTHING RETURNING id, name, code, open, roster_only",
                teacher_id, name, code);
    if (!query.Next()) return std::nullopt;
    ClassInfo info = ClassOf(query);
    query.Run();
    return info;
  }

  std::vector<ClassInfo> Classes(int64_t teacher_id) override {
    auto c = pool_.Borrow();
    std::vector<ClassInfo> classes;
    Query query(*c,
                "SELECT id, name, code, open, roster_only FROM classes WHERE teacher_id = ? "
                "ORDER BY id",
                teacher_id);
    while (query.Next()) classes.push_back(ClassOf(query));
    return classes;
  }

  std::optional<ClassInfo> FindClass(int64_t teacher_id, int64_t class_id) override {
    auto c = pool_.Borrow();
    Query query(*c,
                "SELECT id, name, code, open, roster_only FROM classes WHERE id = ? AND "
                "teacher_id = ?",
                class_id, teacher_id);
    if (!query.Next()) return std::nullopt;
    return ClassOf(query);
  }

  std::optional<ClassInfo> FindClassByCode(const std::string& code) override {
    auto c = pool_.Borrow();
    Query query(*c, "SELECT id, name, code, open, roster_only FROM classes WHERE code = ?", code);
    if (!query.Next()) return std::nullopt;
    return ClassOf(query);
  }

  void SetClassOpen(int64_t class_id, bool open) override {
    auto c = pool_.Borrow();
    Query(*c, "UPDATE classes SET open = ? WHERE id = ?", open, class_id).Run();
  }

  void SetRoster(int64_t class_id, const std::vector<std::string>& pupils,
                 bool roster_only) override {
    auto c = pool_.Borrow();
    Transaction transaction(*c);
    Query(*c, "DELETE FROM roster WHERE class_id = ?", class_id).Run();
    for (const std::string& pupil : pupils) {
      Query(*c, "INSERT INTO roster (class_id, pupil) VALUES (?, ?) ON CONFLICT DO NOTHING",
            class_id, pupil)
          .Run();
    }
    Query(*c, "UPDATE classes SET roster_only = ? WHERE id = ?", roster_only, class_id).Run();
    transaction.Commit();
  }

  std::vector<std::string> Roster(int64_t class_id) override {
    auto c = pool_.Borrow();
    std::vector<std::string> pupils;
    Query query(*c, "SELECT pupil FROM roster WHERE class_id = ? ORDER BY pupil", class_id);
    while (query.Next()) pupils.push_back(query.Text(0));
    return pupils;
  }

  bool OnRoster(int64_t class_id, const std::string& pupil) override {
    auto c = pool_.Borrow();
    Query query(*c, "SELECT 1 FROM roster WHERE class_id = ? AND pupil = ?", class_id, pupil);
    return query.Next();
  }

  void AddPupilToken(const std::string& token_hash, int64_t class_id,
                     const std::string& pupil) override {
    auto c = pool_.Borrow();
    Query(*c, "INSERT INTO pupil_tokens (token_hash, class_id, pupil) VALUES (?, ?, ?)", token_hash,
          class_id, pupil)
        .Run();
  }

  std::optional<PupilToken> FindPupilToken(const std::string& token_hash) override {
    auto c = pool_.Borrow();
    Query query(*c, "SELECT class_id, pupil FROM pupil_tokens WHERE token_hash = ?", token_hash);
    if (!query.Next()) return std::nullopt;
    return PupilToken{query.Int(0), query.Text(1)};
  }

  std::vector<BatchOutcome> AddResults(std::span<const ResultBatch> batches) override {
    auto c = pool_.Borrow();
    std::vector<BatchOutcome> outcomes;
    Transaction transaction(*c);
    for (const ResultBatch& batch : batches) {
      BatchOutcome outcome;
      for (const ResultRow& row : batch.rows) {
        Query insert(*c,
                     "INSERT INTO results (class_id, row_id, pupil, date, time, operation,"
                     " quiz_mode, set_number, problems, right_count, score, seconds, missed,"
                     " asked_problems, asked_seconds)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
                     batch.class_id, row.id, batch.pupil, row.date, row.time, row.operation,
                     row.quiz_mode, row.set, row.problems, row.right, row.score, row.seconds,
                     row.missed, row.asked_problems, row.asked_seconds);
        insert.Run();
        const bool is_new = insert.Changes() == 1;
        (is_new ? outcome.stored : outcome.already) += 1;
        if (is_new && row.asked) {
          Query(*c,
                "INSERT INTO results_asked (class_id, date, time, pupil, row_id, asked)"
                " VALUES (?, ?, ?, ?, ?, ?)",
                batch.class_id, row.date, row.time, batch.pupil, row.id, *row.asked)
              .Run();
        }
      }
      outcomes.push_back(outcome);
    }
    transaction.Commit();
    return outcomes;
  }

  std::unique_ptr<ResultReader> ReadClassResults(int64_t class_id, const ResultFilter& filter,
                                                 RowParts parts) override {
    return std::make_unique<SqliteResultReader>(pool_, class_id, filter, parts);
  }

  std::map<std::string, std::string> LastSeen(int64_t class_id) override {
    auto c = pool_.Borrow();
    std::map<std::string, std::string> seen;
    Query query(*c,
                "SELECT pupil, max(date || ' ' || time) FROM results WHERE class_id = ?"
                " GROUP BY pupil",
                class_id);
    while (query.Next()) seen[query.Text(0)] = query.Text(1);
    return seen;
  }

  void Ping() override {
    auto c = pool_.Borrow();
    Query(*c, "SELECT count(*) FROM schema_version").Run();
  }

  void Backup(const std::string& path) override {
    auto c = pool_.Borrow();
    if (::access(path.c_str(), F_OK) == 0) {
      throw StoreError(Kind::Failed, path + " already exists");
    }
    sqlite3* target = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = CopyInto(c->db(), target);
    StoreError error = ErrorOf(target, rc);
    sqlite3_close(target);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) throw error;
  }

 private:
  // SQLite's online backup, a hundred pages a step so that the hub's writers go on between.
  static int CopyInto(sqlite3* source, sqlite3* target) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) return sqlite3_errcode(target);
    int rc = SQLITE_OK;
    do {
      rc = sqlite3_backup_step(backup, 100);
      if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    const int finish = sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE ? finish : rc;
  }

  std::string path_;
  Checkpointer checkpointer_;  // before the pool: its connection closes last, checkpointing all
  ConnectionPool<Connection> pool_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path) {
  return std::make_unique<SqliteStore>(path);
}

void MigrateSqliteTo(const std::string& path, int version) {
  Connection connection(path);
  Migrate(connection, static_cast<std::size_t>(version));
}

}  // namespace qd::hub
