// One row of results as a pupil's program sends it: a finished set or a finished drill (set
// "total"), the columns of RESULTS.CSV under their own names with the values that file writes,
// its own UUID, and the problems asked in the set.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qd::hub {

inline constexpr std::size_t kMaxPupilChars = 40;
inline constexpr std::size_t kMaxMissedChars = 4000;
inline constexpr std::size_t kMaxAskedProblems = 1000;

struct ResultRow {
  std::string id;         // "0f8fad5b-d9cb-469f-a165-70867728950e", lower case
  std::string date;       // "2026-12-21"
  std::string time;       // "09:31:05"
  std::string operation;  // "Add", "Subtract", "Multiply", "Divide" or "Variety"
  int quiz_mode = 1;      // 1 tries, 2 tries and time, 3 speed test
  int set = 0;            // 1 to 10, or 0 for the drill's totals ("total")
  int problems = 0;
  int right = 0;
  double score = 0;            // 100 x right / problems, one decimal
  std::optional<int> seconds;  // a speed test's seconds; none in the other modes
  std::string missed;          // "7+5=12 9-3=6"
  // Every problem of the set in order, as compact JSON ("[{"top":7,...}]"); none in rows
  // imported from an older file.
  std::optional<std::string> asked;
  // How many problems `asked` lists and the sum of their seconds (0 and 0 without a list),
  // counted as the list is checked and stored with the row: the class at a glance reads these
  // rather than every list.
  int asked_problems = 0;
  double asked_seconds = 0;
};

// A row the hub has stored, with whose it is.
struct StoredRow {
  ResultRow row;
  std::string pupil;
  std::string class_code;
};

// A stored row as a store reads it, its texts borrowed from the store's own buffers (the
// statement's columns): good only during the call it is handed to. A class's rows are written
// into an answer from these, so that a term of them is never copied row by row.
struct RowView {
  std::string_view id, date, time, operation;
  int quiz_mode = 1, set = 0, problems = 0, right = 0;
  double score = 0;
  std::optional<int> seconds;
  std::string_view missed;
  std::optional<std::string_view> asked;
  int asked_problems = 0;
  double asked_seconds = 0;
  std::string_view pupil, class_code;
};

RowView ViewOf(const StoredRow& stored);
// Copies the row into `stored`, reusing its strings' room.
void CopyRow(const RowView& row, StoredRow& stored);

// `row` checked field by field: the row, or the message naming the first field that is wrong
// ("score must be a number from 0 to 100").
std::variant<ResultRow, std::string> ParseRow(const nlohmann::json& row);

// Appends the row as the API answers it, a JSON object: the sent fields plus "pupil", and
// "asked" only when `with_asked` (it is most of a row's bytes).
void AppendRowJson(std::string& out, const RowView& row, bool with_asked);

// The CSV of rows: RESULTS.CSV's header and columns, then "class"; RFC 4180, CR LF.
std::string CsvHeader();
void AppendCsvLine(std::string& out, const RowView& row);

// Whether `text` is a date "YYYY-MM-DD" of the calendar.
bool IsIsoDate(const std::string& text);

// Whether `word` is one of the operations a row names ("Add" ... "Variety").
bool IsOperationWord(const std::string& word);

}  // namespace qd::hub
