#include "hub/store_postgres.h"

#include <libpq-fe.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "hub/connection_pool.h"

namespace qd::hub {
namespace {

using Kind = StoreError::Kind;

// The schema, one step per version, as in the SQLite store. A step that has landed is never
// edited: a change is a new step at the end.
constexpr std::array<const char*, 3> kMigrations{
    // 1: teachers, their sessions and classes, rosters, pupil tokens and results.
    "CREATE TABLE teachers (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    "  name TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL);"
    "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY,"
    "  teacher_id BIGINT NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,"
    "  expires_at BIGINT NOT NULL);"
    "CREATE TABLE classes (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    "  teacher_id BIGINT REFERENCES teachers(id) ON DELETE SET NULL,"
    "  name TEXT NOT NULL, code TEXT NOT NULL UNIQUE, open BOOLEAN NOT NULL DEFAULT TRUE,"
    "  roster_only BOOLEAN NOT NULL DEFAULT FALSE);"
    "CREATE INDEX classes_by_teacher ON classes(teacher_id);"
    "CREATE TABLE roster (class_id BIGINT NOT NULL REFERENCES classes(id) ON DELETE CASCADE,"
    "  pupil TEXT NOT NULL, PRIMARY KEY (class_id, pupil));"
    "CREATE TABLE pupil_tokens (token_hash TEXT PRIMARY KEY,"
    "  class_id BIGINT NOT NULL REFERENCES classes(id) ON DELETE CASCADE, pupil TEXT NOT NULL);"
    "CREATE TABLE results (class_id BIGINT NOT NULL REFERENCES classes(id) ON DELETE CASCADE,"
    "  row_id TEXT NOT NULL, pupil TEXT NOT NULL, date TEXT NOT NULL, time TEXT NOT NULL,"
    "  operation TEXT NOT NULL, quiz_mode INTEGER NOT NULL, set_number INTEGER NOT NULL,"
    "  problems INTEGER NOT NULL, right_count INTEGER NOT NULL, score DOUBLE PRECISION NOT NULL,"
    "  seconds INTEGER, missed TEXT NOT NULL, asked TEXT,"
    "  PRIMARY KEY (class_id, row_id));"
    "CREATE INDEX results_by_date ON results(class_id, date, time);",
    // 2: a class's rows read a page at a time, in the order of the pages (byte order, as SQLite).
    "DROP INDEX results_by_date;"
    "CREATE INDEX results_in_order ON results(class_id, date COLLATE \"C\", time COLLATE \"C\","
    "  pupil COLLATE \"C\", row_id COLLATE \"C\");"
    // The problems asked, most of a row's bytes, in a table of their own, as in SQLite.
    "CREATE TABLE results_asked (class_id BIGINT NOT NULL, row_id TEXT NOT NULL,"
    "  asked TEXT NOT NULL, PRIMARY KEY (class_id, row_id),"
    "  FOREIGN KEY (class_id, row_id) REFERENCES results(class_id, row_id) ON DELETE CASCADE);"
    "INSERT INTO results_asked SELECT class_id, row_id, asked FROM results"
    "  WHERE asked IS NOT NULL;"
    "ALTER TABLE results DROP COLUMN asked;",
    // 3: each row keeps the number of its problems asked and their seconds, as in SQLite, so
    // that the class at a glance reads no lists.
    "ALTER TABLE results ADD COLUMN asked_problems INTEGER NOT NULL DEFAULT 0,"
    "  ADD COLUMN asked_seconds DOUBLE PRECISION NOT NULL DEFAULT 0;"
    "UPDATE results r SET asked_problems = json_array_length(a.asked::json),"
    "  asked_seconds = (SELECT coalesce(sum((p->>'seconds')::float8), 0)"
    "  FROM json_array_elements(a.asked::json) p)"
    "  FROM results_asked a WHERE a.class_id = r.class_id AND a.row_id = r.row_id;"
    "ALTER TABLE results ALTER COLUMN asked_problems DROP DEFAULT,"
    "  ALTER COLUMN asked_seconds DROP DEFAULT;",
};

// A class's rows in byte order as in SQLite, each with its fields, then the count and seconds
// of its problems asked, then the problems asked (RowParts): one statement for the whole
// read, its rows streamed back one at a time.
#define QD_CLASS_ROWS(PARTS, JOIN_ASKED)                                                      \
  "SELECT r.row_id, r.date, r.time, r.operation, r.quiz_mode, r.set_number, r.problems,"      \
  " r.right_count, r.score, r.seconds, r.missed, r.pupil" PARTS " FROM results r " JOIN_ASKED \
  " WHERE r.class_id = $1 AND ($2 = '' OR r.date >= $2) AND ($3 = '' OR r.date <= $3)"        \
  " AND ($4 = '' OR r.pupil = $4) AND ($5 = '' OR r.operation = $5)"                          \
  " ORDER BY r.date COLLATE \"C\", r.time COLLATE \"C\", r.pupil COLLATE \"C\","              \
  " r.row_id COLLATE \"C\""
constexpr const char* kClassRows = QD_CLASS_ROWS("", "");
constexpr const char* kClassRowsWithCounts =
    QD_CLASS_ROWS(", r.asked_problems, r.asked_seconds", "");
constexpr const char* kClassRowsWithAsked =
    QD_CLASS_ROWS(", r.asked_problems, r.asked_seconds, a.asked",
                  "LEFT JOIN results_asked a ON a.class_id = r.class_id AND a.row_id = r.row_id");
#undef QD_CLASS_ROWS

// Any number that only this program takes as an advisory lock: hubs starting together migrate
// one after the other.
constexpr int64_t kMigrationLock = 0x5144484255;

// A parameter in libpq's text form; nothing is SQL NULL.
class Param {
 public:
  Param(const std::string& text) : text_(text) {}
  Param(const char* text) : text_(text) {}
  Param(int64_t number) : text_(std::to_string(number)) {}
  Param(int number) : text_(std::to_string(number)) {}
  Param(bool flag) : text_(flag ? "true" : "false") {}
  Param(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", number);
    text_ = text;
  }
  Param(const std::optional<int>& number) {
    if (number) text_ = std::to_string(*number);
  }
  Param(const std::optional<std::string>& text) : text_(text) {}
  const char* c_str() const { return text_ ? text_->c_str() : nullptr; }

 private:
  std::optional<std::string> text_;
};

// A PostgreSQL array in its text form, {"a","b",NULL}: every element quoted, quotes and
// backslashes escaped, so any text goes through as it is.
class ArrayParam {
 public:
  void Add(const std::optional<std::string>& element) {
    text_ += text_.empty() ? "{" : ",";
    if (!element) {
      text_ += "NULL";
      return;
    }
    text_ += '"';
    for (const char c : *element) {
      if (c == '"' || c == '\\') text_ += '\\';
      text_ += c;
    }
    text_ += '"';
  }
  bool empty() const { return text_.empty(); }
  std::string Text() const { return text_.empty() ? "{}" : text_ + "}"; }

 private:
  std::string text_;
};

// The rows of a commit as one array per column of the results table.
struct ResultColumns {
  ArrayParam class_id, row_id, pupil, date, time, operation, quiz_mode, set, problems, right, score,
      seconds, missed, asked_problems, asked_seconds, asked;
  void Add(const ResultBatch& batch, const ResultRow& row) {
    char score_text[32], seconds_text[32];
    std::snprintf(score_text, sizeof score_text, "%.17g", row.score);
    std::snprintf(seconds_text, sizeof seconds_text, "%.17g", row.asked_seconds);
    class_id.Add(std::to_string(batch.class_id)), row_id.Add(row.id), pupil.Add(batch.pupil);
    date.Add(row.date), time.Add(row.time), operation.Add(row.operation);
    quiz_mode.Add(std::to_string(row.quiz_mode)), set.Add(std::to_string(row.set));
    problems.Add(std::to_string(row.problems)), right.Add(std::to_string(row.right));
    score.Add(std::string(score_text));
    seconds.Add(row.seconds ? std::optional(std::to_string(*row.seconds)) : std::nullopt);
    missed.Add(row.missed);
    asked_problems.Add(std::to_string(row.asked_problems));
    asked_seconds.Add(std::string(seconds_text));
    asked.Add(row.asked);
  }
};

Kind KindOf(PGconn* connection, const PGresult* result) {
  if (PQstatus(connection) != CONNECTION_OK) return Kind::Unavailable;
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string code = state ? state : "";
  if (code == "53100") return Kind::Full;  // disk full
  const std::string group = code.substr(0, 2);
  if (group == "08" || group == "53" || group == "57" || group == "40" || code == "55P03") {
    return Kind::Unavailable;  // connection, resources, shutdown, conflicts, lock timeouts
  }
  return Kind::Failed;
}

class Connection {
 public:
  explicit Connection(const std::string& url) : connection_(PQconnectdb(url.c_str())) {
    if (PQstatus(connection_) != CONNECTION_OK) {
      const std::string what = std::string("PostgreSQL: ") + PQerrorMessage(connection_);
      PQfinish(connection_);
      throw StoreError(Kind::Unavailable, what);
    }
    // A lock the hub waits for longer than this is a fault to report (503), not a hang.
    Exec("SET lock_timeout = '3s'; SET statement_timeout = '30s'");
  }
  ~Connection() { PQfinish(connection_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Healthy() const { return PQstatus(connection_) == CONNECTION_OK; }

  void Exec(const char* sql) {
    PGresult* result = PQexec(connection_, sql);
    CheckAndClear(result, PGRES_COMMAND_OK);
  }

  // Runs the statement `sql`, prepared on this connection on first use. The result is the
  // caller's to PQclear (through Rows).
  PGresult* Run(const char* sql, std::initializer_list<Param> params) {
    const std::string& name = PreparedName(sql, static_cast<int>(params.size()));
    std::vector<const char*> values;
    for (const Param& param : params) values.push_back(param.c_str());
    return Checked(PQexecPrepared(connection_, name.c_str(), static_cast<int>(values.size()),
                                  values.data(), nullptr, nullptr, 0));
  }

  // Sends the statement `sql` and has its rows come back one at a time, each taken by
  // NextRow as the server sends it: a statement of many rows is never whole in memory, and the
  // server goes on reading while the caller handles the rows it has. Nothing else may be run on
  // the connection until NextRow has said the end, or Abandon has ended the statement.
  void SendStreamed(const char* sql, std::initializer_list<Param> params) {
    const std::string& name = PreparedName(sql, static_cast<int>(params.size()));
    std::vector<const char*> values;
    for (const Param& param : params) values.push_back(param.c_str());
    if (PQsendQueryPrepared(connection_, name.c_str(), static_cast<int>(values.size()),
                            values.data(), nullptr, nullptr, 0) == 0 ||
        PQsetSingleRowMode(connection_) == 0) {
      throw StoreError(KindOf(connection_, nullptr),
                       std::string("PostgreSQL: ") + PQerrorMessage(connection_));
    }
  }
  // The next row of what SendStreamed sent (a result of one row, the caller's to PQclear), or
  // nothing once the statement has ended. Throws StoreError when it failed.
  PGresult* NextRow() {
    PGresult* result = PQgetResult(connection_);
    if (PQresultStatus(result) == PGRES_SINGLE_TUPLE) return result;
    while (PGresult* more = PQgetResult(connection_)) PQclear(more);  // the end of the answer
    CheckAndClear(result, PGRES_TUPLES_OK);
    return nullptr;
  }
  // Ends what SendStreamed sent before its last row: the server is asked to cancel the
  // statement, and what it sent meanwhile is dropped, so that the connection is ready again.
  void Abandon() {
    if (PGcancel* cancel = PQgetCancel(connection_)) {
      char error[256];
      PQcancel(cancel, error, sizeof error);  // if it fails, the rows are read to their end
      PQfreeCancel(cancel);
    }
    while (PGresult* result = PQgetResult(connection_)) PQclear(result);
  }

 private:
  PGresult* Checked(PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      CheckAndClear(result, PGRES_COMMAND_OK);
    }
    return result;
  }

  void CheckAndClear(PGresult* result, ExecStatusType expected) {
    if (PQresultStatus(result) == expected) {
      PQclear(result);
      return;
    }
    const StoreError error(KindOf(connection_, result),
                           std::string("PostgreSQL: ") + PQerrorMessage(connection_));
    PQclear(result);
    throw error;
  }

  const std::string& PreparedName(const char* sql, int param_count) {
    auto it = prepared_.find(sql);
    if (it != prepared_.end()) return it->second;
    const std::string name = "s" + std::to_string(prepared_.size());
    PGresult* result = PQprepare(connection_, name.c_str(), sql, param_count, nullptr);
    CheckAndClear(result, PGRES_COMMAND_OK);
    return prepared_.emplace(sql, name).first->second;
  }

  PGconn* connection_;
  std::map<const char*, std::string> prepared_;
};

// The rows of one statement, cleared at the end.
class Rows {
 public:
  Rows(Connection& connection, const char* sql, std::initializer_list<Param> params)
      : result_(connection.Run(sql, params)) {}
  // Takes `result` over.
  explicit Rows(PGresult* result) : result_(result) {}
  ~Rows() { PQclear(result_); }
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;

  int Count() const { return PQntuples(result_); }
  int Changes() const { return std::atoi(PQcmdTuples(result_)); }
  bool IsNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
  std::string Text(int row, int column) const { return std::string(View(row, column)); }
  // The text of a field in the result's own buffer, good while the result is.
  std::string_view View(int row, int column) const {
    return std::string_view(PQgetvalue(result_, row, column),
                            static_cast<std::size_t>(PQgetlength(result_, row, column)));
  }
  // Numbers read with from_chars: strtod's exact reading and its locale took a tenth of the
  // hub's time in reading a class.
  int64_t Int(int row, int column) const { return Number<int64_t>(row, column); }
  double Real(int row, int column) const { return Number<double>(row, column); }
  bool Flag(int row, int column) const { return PQgetvalue(result_, row, column)[0] == 't'; }

 private:
  template <class T>
  T Number(int row, int column) const {
    const std::string_view text = View(row, column);
    T number{};
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
  }

  PGresult* result_;
};

class Transaction {
 public:
  explicit Transaction(Connection& connection) : connection_(connection) {
    connection_.Exec("BEGIN");
  }
  ~Transaction() {
    if (committed_) return;
    try {
      connection_.Exec("ROLLBACK");
    } catch (const StoreError&) {
      // A broken connection has rolled back already; the pool drops it.
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    connection_.Exec("COMMIT");
    committed_ = true;
  }

 private:
  Connection& connection_;
  bool committed_ = false;
};

// Migrates to the schema `last` (the newest unless a test asks for an older one).
void Migrate(Connection& c, std::size_t last = kMigrations.size()) {
  Transaction transaction(c);
  Rows(c, "SELECT pg_advisory_xact_lock($1)", {kMigrationLock});
  c.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  int64_t version = 0;
  {
    Rows rows(c, "SELECT max(version) FROM schema_version", {});
    if (!rows.IsNull(0, 0)) version = rows.Int(0, 0);
  }
  if (version > static_cast<int64_t>(kMigrations.size())) {
    throw StoreError(Kind::Failed, "the database was made by a newer quizdrill-hub (schema " +
                                       std::to_string(version) + "); update this one");
  }
  for (auto step = static_cast<std::size_t>(version); step < last; ++step) {
    c.Exec(kMigrations[step]);
    Rows(c, "INSERT INTO schema_version (version) VALUES ($1)", {static_cast<int64_t>(step + 1)});
  }
  transaction.Commit();
}

// A row of a class's rows, of the class `code`, with its `parts`.
RowView RowOf(const Rows& rows, int i, std::string_view code, RowParts parts) {
  RowView r;
  r.id = rows.View(i, 0), r.date = rows.View(i, 1), r.time = rows.View(i, 2);
  r.operation = rows.View(i, 3);
  r.quiz_mode = static_cast<int>(rows.Int(i, 4)), r.set = static_cast<int>(rows.Int(i, 5));
  r.problems = static_cast<int>(rows.Int(i, 6)), r.right = static_cast<int>(rows.Int(i, 7));
  r.score = rows.Real(i, 8);
  if (!rows.IsNull(i, 9)) r.seconds = static_cast<int>(rows.Int(i, 9));
  r.missed = rows.View(i, 10), r.pupil = rows.View(i, 11), r.class_code = code;
  if (parts == RowParts::kFields) return r;
  r.asked_problems = static_cast<int>(rows.Int(i, 12)), r.asked_seconds = rows.Real(i, 13);
  if (parts == RowParts::kAsked && !rows.IsNull(i, 14)) r.asked = rows.View(i, 14);
  return r;
}

const char* ClassRowsOf(RowParts parts) {
  switch (parts) {
    case RowParts::kFields:
      return kClassRows;
    case RowParts::kCounts:
      return kClassRowsWithCounts;
    case RowParts::kAsked:
      break;
  }
  return kClassRowsWithAsked;
}

// A class's rows through one statement, streamed, which keeps a connection until the last row
// is read or the reader ends (the statement cancelled then). The whole read sees one snapshot
// of the rows. The server streams the rows while the hub writes a page out. The statement has
// no time limit of its own, as a slow client is the answer's to cut off. It walks the index
// in the order of the rows, planned for the class and filter of each read: the planner left to
// itself sorts a term of rows (on disk, after reading the whole table, when its figures of a
// class that grows are old), which takes several times as long and loads the server.
class PostgresResultReader final : public ResultReader {
 public:
  PostgresResultReader(ConnectionPool<Connection>& pool, int64_t class_id, const ResultFilter& f,
                       RowParts parts)
      : connection_(pool.Borrow()), transaction_(*connection_), parts_(parts) {
    connection_->Exec(
        "SET LOCAL statement_timeout = 0; SET LOCAL plan_cache_mode = force_custom_plan;"
        " SET LOCAL enable_sort = off");
    const Rows code(*connection_, "SELECT code FROM classes WHERE id = $1", {class_id});
    if (code.Count() > 0) code_ = code.Text(0, 0);
    connection_->SendStreamed(ClassRowsOf(parts), {class_id, f.from, f.to, f.pupil, f.operation});
    streaming_ = true;
  }
  ~PostgresResultReader() override {
    if (streaming_) connection_->Abandon();  // before the rollback: one statement at a time
  }
  PostgresResultReader(const PostgresResultReader&) = delete;
  PostgresResultReader& operator=(const PostgresResultReader&) = delete;

  bool NextPage(const Each& each) override {
    if (!streaming_) return false;
    for (int n = 0; n < kResultPageRows; ++n) {
      streaming_ = false;  // the statement has ended if NextRow throws
      PGresult* row = connection_->NextRow();
      if (row == nullptr) {
        transaction_.Commit();
        return false;
      }
      streaming_ = true;
      each(RowOf(Rows(row), 0, code_, parts_));
    }
    return true;
  }

 private:
  ConnectionPool<Connection>::Lease connection_;
  Transaction transaction_;
  RowParts parts_;
  std::string code_;
  bool streaming_ = false;
};

ClassInfo ClassOf(const Rows& rows, int row) {
  return ClassInfo{rows.Int(row, 0), rows.Text(row, 1), rows.Text(row, 2), rows.Flag(row, 3),
                   rows.Flag(row, 4)};
}

class PostgresStore final : public Store {
 public:
  explicit PostgresStore(std::string url)
      : url_(std::move(url)), pool_([this] { return std::make_unique<Connection>(url_); }) {
    auto c = pool_.Borrow();
    Migrate(*c);
  }

  bool AddTeacher(const std::string& name, const std::string& hash) override {
    auto c = pool_.Borrow();
    return Rows(*c,
                "INSERT INTO teachers (name, password_hash) VALUES ($1, $2) ON CONFLICT DO NOTHING",
                {name, hash})
               .Changes() == 1;
  }

  bool SetPassword(const std::string& name, const std::string& hash) override {
    auto c = pool_.Borrow();
    Transaction transaction(*c);
    if (Rows(*c, "UPDATE teachers SET password_hash = $1 WHERE name = $2", {hash, name})
            .Changes() != 1) {
      return false;
    }
    // A new password ends every session of the old one.
    Rows(*c, "DELETE FROM sessions WHERE teacher_id = (SELECT id FROM teachers WHERE name = $1)",
         {name});
    transaction.Commit();
    return true;
  }

  bool RemoveTeacher(const std::string& name) override {
    auto c = pool_.Borrow();
    return Rows(*c, "DELETE FROM teachers WHERE name = $1", {name}).Changes() == 1;
  }

  std::vector<std::string> TeacherNames() override {
    auto c = pool_.Borrow();
    Rows rows(*c, "SELECT name FROM teachers ORDER BY name COLLATE \"C\"", {});
    std::vector<std::string> names;
    for (int i = 0; i < rows.Count(); ++i) names.push_back(rows.Text(i, 0));
    return names;
  }

  std::optional<Teacher> FindTeacher(const std::string& name) override {
    auto c = pool_.Borrow();
    Rows rows(*c, "SELECT id, name, password_hash FROM teachers WHERE name = $1", {name});
    if (rows.Count() == 0) return std::nullopt;
    return Teacher{rows.Int(0, 0), rows.Text(0, 1), rows.Text(0, 2)};
  }

  void AddSession(const std::string& token_hash, int64_t teacher_id, int64_t now,
                  int64_t expires_at) override {
    auto c = pool_.Borrow();
    Transaction transaction(*c);
    Rows(*c, "DELETE FROM sessions WHERE expires_at <= $1", {now});
    Rows(*c, "INSERT INTO sessions (token_hash, teacher_id, expires_at) VALUES ($1, $2, $3)",
         {token_hash, teacher_id, expires_at});
    transaction.Commit();
  }

  std::optional<int64_t> SessionTeacher(const std::string& token_hash, int64_t now) override {
    auto c = pool_.Borrow();
    Rows rows(*c, "SELECT teacher_id FROM sessions WHERE token_hash = $1 AND expires_at > $2",
              {token_hash, now});
    if (rows.Count() == 0) return std::nullopt;
    return rows.Int(0, 0);
  }

  void RemoveSession(const std::string& token_hash) override {
    auto c = pool_.Borrow();
    Rows(*c, "DELETE FROM sessions WHERE token_hash = $1", {token_hash});
  }

  std::optional<ClassInfo> AddClass(int64_t teacher_id, const std::string& name,
                                    const std::string& code) override {
    auto c = pool_.Borrow();
    Rows rows(*c,
              "INSERT INTO classes (teacher_id, name, code) VALUES ($1, $2, $3) "
              "ON CONFLICT DO NOTHING RETURNING id, name, code, open, roster_only",
              {teacher_id, name, code});
    if (rows.Count() == 0) return std::nullopt;
    return ClassOf(rows, 0);
  }

  std::vector<ClassInfo> Classes(int64_t teacher_id) override {
    auto c = pool_.Borrow();
    Rows rows(*c,
              "SELECT id, name, code, open, roster_only FROM classes WHERE teacher_id = $1 "
              "ORDER BY id",
              {teacher_id});
    std::vector<ClassInfo> classes;
    for (int i = 0; i < rows.Count(); ++i) classes.push_back(ClassOf(rows, i));
    return classes;
  }

  std::optional<ClassInfo> FindClass(int64_t teacher_id, int64_t class_id) override {
    auto c = pool_.Borrow();
    Rows rows(*c,
              "SELECT id, name, code, open, roster_only FROM classes WHERE id = $1 AND "
              "teacher_id = $2",
              {class_id, teacher_id});
    if (rows.Count() == 0) return std::nullopt;
    return ClassOf(rows, 0);
  }

  std::optional<ClassInfo> FindClassByCode(const std::string& code) override {
    auto c = pool_.Borrow();
    Rows rows(*c, "SELECT id, name, code, open, roster_only FROM classes WHERE code = $1", {code});
    if (rows.Count() == 0) return std::nullopt;
    return ClassOf(rows, 0);
  }

  void SetClassOpen(int64_t class_id, bool open) override {
    auto c = pool_.Borrow();
    Rows(*c, "UPDATE classes SET open = $1 WHERE id = $2", {open, class_id});
  }

  void SetRoster(int64_t class_id, const std::vector<std::string>& pupils,
                 bool roster_only) override {
    auto c = pool_.Borrow();
    Transaction transaction(*c);
    Rows(*c, "DELETE FROM roster WHERE class_id = $1", {class_id});
    for (const std::string& pupil : pupils) {
      Rows(*c, "INSERT INTO roster (class_id, pupil) VALUES ($1, $2) ON CONFLICT DO NOTHING",
           {class_id, pupil});
    }
    Rows(*c, "UPDATE classes SET roster_only = $1 WHERE id = $2", {roster_only, class_id});
    transaction.Commit();
  }

  std::vector<std::string> Roster(int64_t class_id) override {
    auto c = pool_.Borrow();
    Rows rows(*c, "SELECT pupil FROM roster WHERE class_id = $1 ORDER BY pupil COLLATE \"C\"",
              {class_id});
    std::vector<std::string> pupils;
    for (int i = 0; i < rows.Count(); ++i) pupils.push_back(rows.Text(i, 0));
    return pupils;
  }

  bool OnRoster(int64_t class_id, const std::string& pupil) override {
    auto c = pool_.Borrow();
    return Rows(*c, "SELECT 1 FROM roster WHERE class_id = $1 AND pupil = $2", {class_id, pupil})
               .Count() > 0;
  }

  void AddPupilToken(const std::string& token_hash, int64_t class_id,
                     const std::string& pupil) override {
    auto c = pool_.Borrow();
    Rows(*c, "INSERT INTO pupil_tokens (token_hash, class_id, pupil) VALUES ($1, $2, $3)",
         {token_hash, class_id, pupil});
  }

  std::optional<PupilToken> FindPupilToken(const std::string& token_hash) override {
    auto c = pool_.Borrow();
    Rows rows(*c, "SELECT class_id, pupil FROM pupil_tokens WHERE token_hash = $1", {token_hash});
    if (rows.Count() == 0) return std::nullopt;
    return PupilToken{rows.Int(0, 0), rows.Text(0, 1)};
  }

  // The rows of every batch in one statement, a list of columns unnested by the server, run
  // on its own (committed before its answer comes back): a commit of many pupils' rows is one
  // round trip to the database. The first of the same class and id in the commit is the one
  // stored; the rows new to the class come back, and only theirs go with their problems asked.
  // Rows go in in the order they are read (class, date, time, pupil, id): a commit's rows of a
  // class lie side by side, and a term's read walks fewer pages. Two commits at once that share
  // rows take them in that one order too, so they wait for each other rather than deadlock (only
  // ids sent again with other facts could meet the other way round: the database then refuses
  // one of the commits, a 503 that its senders retry).
  std::vector<BatchOutcome> AddResults(std::span<const ResultBatch> batches) override {
    ResultColumns columns;
    for (const ResultBatch& batch : batches) {
      for (const ResultRow& row : batch.rows) columns.Add(batch, row);
    }
    auto c = pool_.Borrow();
    const Rows inserted(
        *c,
        "WITH sent AS (SELECT * FROM unnest($1::bigint[], $2::text[], $3::text[], $4::text[],"
        " $5::text[], $6::text[], $7::int[], $8::int[], $9::int[], $10::int[], $11::float8[],"
        " $12::int[], $13::text[], $14::int[], $15::float8[], $16::text[]) WITH ORDINALITY"
        " AS s(class_id, row_id, pupil, date, time, operation, quiz_mode, set_number, problems,"
        " right_count, score, seconds, missed, asked_problems, asked_seconds, asked, n)),"
        " first AS (SELECT DISTINCT ON (class_id, row_id) * FROM sent ORDER BY class_id, row_id, "
        "n),"
        " stored AS (INSERT INTO results (class_id, row_id, pupil, date, time, operation,"
        " quiz_mode, set_number, problems, right_count, score, seconds, missed, asked_problems,"
        " asked_seconds) SELECT class_id, row_id, pupil, date, time, operation, quiz_mode,"
        " set_number, problems, right_count, score, seconds, missed, asked_problems,"
        " asked_seconds FROM first ORDER BY class_id, date, time, pupil, row_id"
        " ON CONFLICT DO NOTHING RETURNING class_id, row_id),"
        " asked AS (INSERT INTO results_asked (class_id, row_id, asked)"
        " SELECT f.class_id, f.row_id, f.asked FROM first f JOIN stored USING (class_id, row_id)"
        " WHERE f.asked IS NOT NULL)"
        " SELECT class_id, row_id FROM stored",
        {columns.class_id.Text(), columns.row_id.Text(), columns.pupil.Text(), columns.date.Text(),
         columns.time.Text(), columns.operation.Text(), columns.quiz_mode.Text(),
         columns.set.Text(), columns.problems.Text(), columns.right.Text(), columns.score.Text(),
         columns.seconds.Text(), columns.missed.Text(), columns.asked_problems.Text(),
         columns.asked_seconds.Text(), columns.asked.Text()});
    std::set<std::pair<int64_t, std::string>> fresh;
    for (int i = 0; i < inserted.Count(); ++i)
      fresh.emplace(inserted.Int(i, 0), inserted.Text(i, 1));
    std::vector<BatchOutcome> outcomes;
    for (const ResultBatch& batch : batches) {
      BatchOutcome outcome;
      for (const ResultRow& row : batch.rows) {
        // The first of an id is the one stored; a later one is `already`.
        (fresh.erase({batch.class_id, row.id}) == 1 ? outcome.stored : outcome.already) += 1;
      }
      outcomes.push_back(outcome);
    }
    return outcomes;
  }

  // A second commit is written while the first waits for its sync, and the server syncs
  // them together; more gained nothing measurable.
  int ConcurrentCommits() const override { return 2; }

  std::unique_ptr<ResultReader> ReadClassResults(int64_t class_id, const ResultFilter& filter,
                                                 RowParts parts) override {
    return std::make_unique<PostgresResultReader>(pool_, class_id, filter, parts);
  }

  std::map<std::string, std::string> LastSeen(int64_t class_id) override {
    auto c = pool_.Borrow();
    Rows rows(*c,
              "SELECT pupil, max(date || ' ' || time) FROM results WHERE class_id = $1"
              " GROUP BY pupil",
              {class_id});
    std::map<std::string, std::string> seen;
    for (int i = 0; i < rows.Count(); ++i) seen[rows.Text(i, 0)] = rows.Text(i, 1);
    return seen;
  }

  void Ping() override {
    auto c = pool_.Borrow();
    Rows(*c, "SELECT count(*) FROM schema_version", {});
  }

  void Backup(const std::string&) override {
    throw StoreError(Kind::Failed, "a PostgreSQL database is backed up with pg_dump");
  }

 private:
  std::string url_;
  ConnectionPool<Connection> pool_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& url) {
  return std::make_unique<PostgresStore>(url);
}

void MigratePostgresTo(const std::string& url, int version) {
  Connection connection(url);
  Migrate(connection, static_cast<std::size_t>(version));
}

}  // namespace qd::hub
