// The record of results, RESULTS.CSV in the working folder: a header row when the file is made,
// then one row per finished set and one per finished drill (set "total"). A file made before
// the columns `asked` and `ranges` were added keeps its header of eleven columns: its new rows
// have the two at the end, so a reader of the first eleven still reads every row. Written by the
// results port's ResultsFile (host/results_port.h) for every front end.
//
// Each row is appended whole and synced before the call returns, under an advisory lock so that
// two copies of the program append one after the other; a row that cannot be written whole is
// taken back, so the file never ends in half a row. A link or a special file of that name is
// refused, never followed.
#pragma once

#include <string>
#include <vector>

#include "model/drill_result.h"

namespace qd {

inline constexpr const char* kResultsFile = "RESULTS.CSV";

// The fields of a row: "Add" for Operation::kAdd (the number for a value that is no operation),
// "2026-12-21" for the host's "12-21-2026", "09:31:05" for seconds since midnight.
std::string OperationName(Operation operation);
std::string IsoDate(const std::string& date);
std::string ClockTime(double seconds_since_midnight);

// One CSV record after RFC 4180: fields with a comma, quote, CR or LF quoted, quotes doubled,
// ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);

// A text field as a spreadsheet shows it, never as a formula: a field starting with = + - @, a
// tab or a CR gets a leading apostrophe, the usual defence for CSV files opened in spreadsheets.
std::string SpreadsheetText(const std::string& field);

// "7+5:1 8+6:2 9+9:x": each problem asked with the try that was right, or x when none was.
std::string AskedText(const std::vector<AskedProblem>& asked);

// The header row and the row of a result at a moment (date "MM-DD-YYYY", seconds since
// midnight); `pupil` in UTF-8, written as SpreadsheetText.
std::string ResultsHeader();
std::string ResultRow(const DrillResult& result, const std::string& pupil, const std::string& date,
                      double seconds_since_midnight);

// A file of records appended one at a time (RESULTS.CSV, the outbox).
struct RecordFile {
  std::string path;
  std::string header;             // written first into a new or empty file
  bool header_must_lead = false;  // a file that does not start with it is not ours: refused
  unsigned mode = 0666;           // of a new file, before the umask
};

// Appends `record` (ending in its line end) to `file`, whole and synced, under the lock: the
// header first when the file is new or empty, and a line end first when its last line has none.
// "" or what went wrong, for a person.
std::string AppendRecord(const RecordFile& file, const std::string& record);

// Appends `row` to `path` as a record of RESULTS.CSV.
std::string AppendResultRow(const std::string& row, const std::string& path = kResultsFile);

}  // namespace qd
