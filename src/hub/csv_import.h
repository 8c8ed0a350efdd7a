// `quizdrill-hub import --class CODE FILE`: a desktop folder's RESULTS.CSV (brought on a USB
// stick) into a class. Each row gets an id made from its content, so that a file imported twice,
// or two copies of it, store each row once; pupils are matched by the name in the row.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "hub/store.h"

namespace qd::hub {

// The records of a CSV text after RFC 4180 (quoted fields, doubled quotes, CR LF or LF).
std::vector<std::vector<std::string>> CsvRecords(const std::string& text);

// The UUID of a row of RESULTS.CSV: made from its first eleven fields (those that every
// version of the file has), the same on every import.
std::string RowIdOf(const std::vector<std::string>& fields);

// A row of RESULTS.CSV as the API takes it (asked from the file's `asked` field when it has
// one), with the pupil's name as the program wrote it.
struct ImportedRow {
  std::string pupil;
  nlohmann::json row;
};
// The row of `fields`, or the reason it cannot be one.
std::variant<ImportedRow, std::string> ImportedRowOf(const std::vector<std::string>& fields);

struct ImportOutcome {
  int stored = 0;
  int already = 0;
  std::vector<std::string> skipped;  // "line 7: no pupil's name", one per row left out
};

// Stores the rows of `csv` (RESULTS.CSV's text) in the class `class_id`.
ImportOutcome ImportResults(Store& store, int64_t class_id, const std::string& csv);

}  // namespace qd::hub
