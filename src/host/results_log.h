// The record of results, RESULTS.CSV in the working folder: a header row when the file is made,
// then one row per finished set and one per finished drill (set "total"). Written by the results
// port's ResultsFile (host/results_port.h) for every front end.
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

// One CSV record after RFC 4180: fields with a comma, quote, CR or LF quoted, quotes doubled,
// ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);

// A text field as a spreadsheet shows it, never as a formula: a field starting with = + - @, a
// tab or a CR gets a leading apostrophe, the usual defence for CSV files opened in spreadsheets.
std::string SpreadsheetText(const std::string& field);

// The header row and the row of a result at a moment (date "MM-DD-YYYY", seconds since
// midnight); `pupil` in UTF-8, written as SpreadsheetText.
std::string ResultsHeader();
std::string ResultRow(const DrillResult& result, const std::string& pupil, const std::string& date,
                      double seconds_since_midnight);

// Appends `row` to `path`, writing the header first when the file is new or empty, and a line
// end first when its last line has none. "" or what went wrong, for a person.
std::string AppendResultRow(const std::string& row, const std::string& path = kResultsFile);

}  // namespace qd
