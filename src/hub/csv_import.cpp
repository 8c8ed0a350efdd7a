/*
 * Turns the text of a results file into stored rows in three stages: the text is cut into records,
 * each record becomes a JSON row with an id made from its content, and the rows that pass the
 * checks are gathered by pupil and handed to the store. A record that fails a check is left out
 * with its reason, and the rest go on. Nothing is stored until every record has been looked at.
 */
#include "hub/csv_import.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "hub/result_row.h"
#include "hub/text_checks.h"
#include "model/operation.h"

namespace qd::hub {
namespace {

using nlohmann::json;

// An index as well as a count: the first eleven fields are 0 to 10, so the optional twelfth, the
// problems asked, sits at index 11.
constexpr std::size_t kBaseFields = 11;  // date .. missed
constexpr std::size_t kAskedField = 11;
constexpr std::size_t kMostRowsAStoreCall = 500;

// The whole of `text` as a number, or nothing.
std::optional<long> Number(const std::string& text) {
  // std::stol stops at the first character it cannot use, so the count of characters used is
  // compared with the length: "12a" uses 2 of 3 and is refused. A number too large for a long
  // throws and is refused as well.
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  try {
    const long value = std::stol(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// As Number, but for a value that may have a fraction; of the file's fields only the score is read
// with it.
std::optional<double> Decimal(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  try {
    const double value = std::stod(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// The name as the pupil gave it: the program writes a name a spreadsheet would take for a
// formula with a leading apostrophe.
std::string PupilOf(const std::string& field) {
  // The apostrophe is taken off only before a character that would start a formula, so '=Ann
  // becomes =Ann while a name such as 'Ann keeps its own.
  if (field.size() >= 2 && field[0] == '\'' &&
      std::string_view("=+-@\t\r").find(field[1]) != std::string_view::npos) {
    return field.substr(1);
  }
  return field;
}

// The answer the drill takes as right, or nothing for a division that is not one.
std::optional<long> AnswerOf(long top, char sign, long bottom) {
  switch (sign) {
    case '+':
      return top + bottom;
    case '-':
      return top - bottom;
    case 'x':
      return top * bottom;
    case '/':
      // Dividing by zero is undefined in C++, so such a problem must be turned away before the
      // division.
      if (bottom == 0) return std::nullopt;
      return top / bottom;
  }
  return std::nullopt;
}

// "7+5:1" as a problem asked: the file keeps no seconds, so they are 0; a missed problem's tries
// are not known either (0).
std::optional<json> AskedProblemOf(const std::string& word) {
  // In "7+5:1" the colon is at 3 and the sign at 1, which gives top 7, bottom 5, one try and the
  // answer 12. The search for the sign starts at 1 so that a minus in front of the first number is
  // not taken for the operation. A sign that comes only after the colon does not count.
  const std::size_t colon = word.rfind(':');
  const std::size_t sign_at =
      colon == std::string::npos ? colon : word.find_first_of(ProblemSigns(), 1);
  if (sign_at == std::string::npos || sign_at > colon) return std::nullopt;
  const auto top = Number(word.substr(0, sign_at));
  const auto bottom = Number(word.substr(sign_at + 1, colon - sign_at - 1));
  const std::string outcome = word.substr(colon + 1);
  // The outcome "x" means missed and is kept as 0 tries with right false; anything else must be a
  // whole number of tries.
  const auto tries = outcome == "x" ? std::optional<long>(0) : Number(outcome);
  if (!top || !bottom || !tries) return std::nullopt;
  const auto answer = AnswerOf(*top, word[sign_at], *bottom);
  if (!answer) return std::nullopt;
  return json{{"top", *top},       {"sign", std::string(1, word[sign_at])},
              {"bottom", *bottom}, {"answer", *answer},
              {"tries", *tries},   {"right", outcome != "x"},
              {"seconds", 0}};
}

// One word that cannot be read rejects the whole field, so a row never carries part of its
// problems. An empty field gives an empty list, not a failure.
std::optional<json> AskedOf(const std::string& field) {
  json asked = json::array();
  std::istringstream words(field);
  for (std::string word; words >> word;) {
    std::optional<json> problem = AskedProblemOf(word);
    if (!problem) return std::nullopt;
    asked.push_back(std::move(*problem));
  }
  return asked;
}

}  // namespace

std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  // `any` notes that the record has begun even if its field is still empty. It is what makes "a,"
  // two fields and a lone pair of quotes one empty field, while a blank line gives no record.
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // The doubled quote must be tested before the closing one, or the first of the pair would
      // end the field. Commas and line ends inside quotes fall through to the last branch and are
      // kept as text.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = any = true;
    } else if (c == ',') {
      record.push_back(std::move(field));
      field.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      // CR LF is taken as one line end by stepping over the LF; a CR alone ends a record too.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !field.empty()) {
        record.push_back(std::move(field));
        records.push_back(std::move(record));
      }
      field.clear(), record.clear(), any = false;
    } else {
      field += c;
      any = true;
    }
  }
  // The last record may have no line end after it, so it is added here.
  if (any || !field.empty()) {
    record.push_back(std::move(field));
    records.push_back(std::move(record));
  }
  return records;
}

// Hashes the raw fields, before any trimming or reading of numbers. A change in what is hashed, or
// in its order, would give rows already stored new ids, and a second import would store them
// again. The problems asked are not part of it.
std::string RowIdOf(const std::vector<std::string>& fields) {
  std::string content;
  for (std::size_t i = 0; i < kBaseFields && i < fields.size(); ++i) {
    // The separator keeps the bounds between fields in the hash: without it "1","23" and "12","3"
    // would give the same content.
    content += fields[i];
    content += '\x1f';  // the unit separator: no field of the file holds it
  }
  unsigned char hash[16];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(content.data()),
                     content.size(), nullptr, 0);
  // Only the high four bits change here, so 0x3a becomes 0x8a; two lines of this kind leave the
  // rest of the hash as it was.
  hash[6] = static_cast<unsigned char>((hash[6] & 0x0f) | 0x80);  // version 8: made by the hub
  hash[8] = static_cast<unsigned char>((hash[8] & 0x3f) | 0x80);  // the RFC 4122 variant
  std::string id;
  for (std::size_t i = 0; i < sizeof hash; ++i) {
    // Dashes before these bytes give the usual 8-4-4-4-12 grouping of hex digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", hash[i]);
    id += hex;
  }
  return id;
}

// Reads the fields by position and stops at the first that will not do, returning the reason as
// text. Whether the values make sense together is left to ParseRow, which the import calls next.
std::variant<ImportedRow, std::string> ImportedRowOf(const std::vector<std::string>& f) {
  if (f.size() < kBaseFields) return "it has " + std::to_string(f.size()) + " fields, not 11";
  ImportedRow imported;
  const std::string pupil = PupilOf(f[2]);
  imported.pupil = std::string(Trimmed(pupil));
  if (imported.pupil.empty()) return "no pupil's name";
  const auto quiz_mode = Number(f[4]), problems = Number(f[6]), right = Number(f[7]);
  const auto score = Decimal(f[8]);
  // "total" is read as 0 so that one optional covers both forms; the row below turns 0 back into
  // "total".
  const auto set = f[5] == "total" ? std::optional<long>(0) : Number(f[5]);
  if (!quiz_mode || !problems || !right || !score || !set) return "a number is not a number";
  json& row = imported.row;
  row = {{"id", RowIdOf(f)},
         {"date", f[0]},
         {"time", f[1]},
         {"operation", f[3]},
         {"quiz_mode", *quiz_mode},
         {"set", *set == 0 ? json("total") : json(*set)},
         {"problems", *problems},
         {"right", *right},
         {"score", *score},
         {"seconds", json()},
         {"missed", f[10]}};
  // Empty seconds stay null in the row, which keeps "not recorded" apart from 0.
  if (!f[9].empty()) {
    const auto seconds = Number(f[9]);
    if (!seconds) return "seconds is not a number";
    row["seconds"] = *seconds;
  }
  if (f.size() > kAskedField) {
    const std::optional<json> asked = AskedOf(f[kAskedField]);
    if (!asked) return "its problems asked cannot be read";
    row["asked"] = *asked;
  }
  return imported;
}

ImportOutcome ImportResults(Store& store, int64_t class_id, const std::string& csv) {
  ImportOutcome outcome;
  std::map<std::string, ResultBatch> by_pupil;
  const std::vector<std::vector<std::string>> records = CsvRecords(csv);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::vector<std::string>& fields = records[i];
    // Only the first record can be the header, and only when its first field is "date", so a file
    // without a header loses no row. The row numbers in the messages count the header as row 1.
    if (i == 0 && !fields.empty() && fields[0] == "date") continue;  // the header
    const std::string line = "row " + std::to_string(i + 1) + ": ";
    auto imported = ImportedRowOf(fields);
    if (auto* why = std::get_if<std::string>(&imported)) {
      outcome.skipped.push_back(line + *why);
      continue;
    }
    ImportedRow& row = std::get<ImportedRow>(imported);
    if (auto problem = NameProblem(row.pupil, kMaxPupilChars)) {
      outcome.skipped.push_back(line + "the pupil's name " + *problem);
      continue;
    }
    auto parsed = ParseRow(row.row);
    if (auto* why = std::get_if<std::string>(&parsed)) {
      outcome.skipped.push_back(line + *why);
      continue;
    }
    // The first row of a pupil makes the batch, and later rows join it. The key is the trimmed
    // name, so spaces around a name do not split a pupil in two.
    ResultBatch& batch = by_pupil[row.pupil];
    batch.class_id = class_id;
    batch.pupil = row.pupil;
    batch.rows.push_back(std::move(std::get<ResultRow>(parsed)));
  }
  for (auto& [pupil, batch] : by_pupil) {
    // Each call to the store takes at most 500 rows of one pupil: 1200 rows go as 0 to 500, 500 to
    // 1000 and 1000 to 1200.
    for (std::size_t from = 0; from < batch.rows.size(); from += kMostRowsAStoreCall) {
      const std::size_t to = std::min(batch.rows.size(), from + kMostRowsAStoreCall);
      ResultBatch part{class_id, pupil, {batch.rows.begin() + from, batch.rows.begin() + to}};
      for (const BatchOutcome& done : store.AddResults({&part, 1})) {
        outcome.stored += done.stored;
        outcome.already += done.already;
      }
    }
  }
  return outcome;
}

}  // namespace qd::hub
