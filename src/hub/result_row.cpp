#include "hub/result_row.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>

#include "hub/text_checks.h"
#include "model/operation.h"

namespace qd::hub {
namespace {

using nlohmann::json;
using namespace std::string_view_literals;

constexpr int kMaxProblems = 10000;
constexpr int kMaxSeconds = 86400;
constexpr int kMaxNumber = 1000000;  // any figure of a problem, as a bound on outside input
constexpr int kMaxTries = 9;
constexpr double kMaxProblemSeconds = 86400;

// Thrown inside ParseRow with the message for the client; caught before ParseRow returns.
struct BadField {
  std::string message;
};

// The `text` of each of `operations`, quoted, as a message lists them: "\"+\", \"-\", \"x\" and
// \"/\"" (`last_joiner` " and ").
std::string QuotedList(std::span<const Operation> operations,
                       std::string_view OperationTexts::*text, std::string_view last_joiner) {
  std::string list;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    if (i > 0) list += i + 1 == operations.size() ? last_joiner : ", ";
    list += '"' + std::string(TextsOf(operations[i]).*text) + '"';
  }
  return list;
}

[[noreturn]] void Bad(const std::string& field, const std::string& what) {
  throw BadField{field + " " + what};
}

const json& Field(const json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) Bad(name, "is missing");
  return *it;
}

int Integer(const json& object, const char* name, int low, int high) {
  const json& value = Field(object, name);
  if (!value.is_number_integer() || value.get<long long>() < low || value.get<long long>() > high) {
    Bad(name, "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  }
  return value.get<int>();
}

std::string String(const json& object, const char* name) {
  const json& value = Field(object, name);
  if (!value.is_string()) Bad(name, "must be a string");
  return value.get<std::string>();
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::string Uuid(const json& row) {
  std::string id = String(row, "id");
  for (char& c : id) c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
  bool ok = id.size() == 36;
  for (std::size_t i = 0; ok && i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    ok = dash ? id[i] == '-' : IsHexDigit(id[i]);
  }
  if (!ok) Bad("id", "must be a UUID such as \"0f8fad5b-d9cb-469f-a165-70867728950e\"");
  return id;
}

bool Digits(const std::string& text, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

std::string Time(const json& row) {
  const std::string time = String(row, "time");
  const bool form = time.size() == 8 && Digits(time, 0, 2) && time[2] == ':' &&
                    Digits(time, 3, 2) && time[5] == ':' && Digits(time, 6, 2);
  if (!form || std::stoi(time.substr(0, 2)) > 23 || std::stoi(time.substr(3, 2)) > 59 ||
      std::stoi(time.substr(6, 2)) > 59) {
    Bad("time", "must be a time \"HH:MM:SS\" such as \"09:31:05\"");
  }
  return time;
}

int Set(const json& row) {
  const json& value = Field(row, "set");
  if (value == "total") return 0;
  if (!value.is_number_integer() || value.get<long long>() < 1 || value.get<long long>() > 10) {
    Bad("set", "must be a whole number from 1 to 10 or \"total\"");
  }
  return value.get<int>();
}

double Score(const json& row) {
  const json& value = Field(row, "score");
  if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= 100)) {
    Bad("score", "must be a number from 0 to 100");
  }
  return std::round(value.get<double>() * 10) / 10;
}

std::optional<int> Seconds(const json& row, int quiz_mode) {
  const json& value = Field(row, "seconds");
  if (quiz_mode != static_cast<int>(QuizMode::kSpeedTest)) {
    if (!value.is_null()) Bad("seconds", "must be null outside speed tests (quiz_mode 3)");
    return std::nullopt;
  }
  if (!value.is_number_integer() || value.get<long long>() < 0 ||
      value.get<long long>() > kMaxSeconds) {
    Bad("seconds",
        "must be a whole number from 0 to " + std::to_string(kMaxSeconds) + " in a speed test");
  }
  return value.get<int>();
}

std::string Missed(const json& row) {
  std::string missed = String(row, "missed");
  if (auto problem = TextProblem(missed, kMaxMissedChars)) Bad("missed", *problem);
  return missed;
}

// One problem of "asked", appended to `out` as compact JSON rebuilt from its checked fields, so
// that nothing else is kept: the keys in the order of a JSON object's dump (sorted), written
// straight out rather than through an object built and dumped for each problem of each post.
// Its seconds are added to `seconds_sum`.
void AppendAskedProblem(std::string& out, const json& problem, std::size_t index,
                        double& seconds_sum) {
  const std::string where = "asked[" + std::to_string(index) + "].";
  if (!problem.is_object()) Bad(where.substr(0, where.size() - 1), "must be an object");
  try {
    const int top = Integer(problem, "top", -kMaxNumber, kMaxNumber);
    const std::string sign = String(problem, "sign");
    if (!OperationOfSign(sign)) {
      // Variety's problems carry the signs of the four others.
      const auto signed_operations = std::span(kOperations).first(4);
      Bad("sign",
          "must be one of " + QuotedList(signed_operations, &OperationTexts::sign, " and "));
    }
    const int bottom = Integer(problem, "bottom", -kMaxNumber, kMaxNumber);
    const int answer = Integer(problem, "answer", -kMaxNumber, kMaxNumber);
    const int tries = Integer(problem, "tries", 0, kMaxTries);
    const json& right = Field(problem, "right");
    if (!right.is_boolean()) Bad("right", "must be true or false");
    const json& seconds = Field(problem, "seconds");
    if (!seconds.is_number() ||
        !(seconds.get<double>() >= 0 && seconds.get<double>() <= kMaxProblemSeconds)) {
      Bad("seconds", "must be a number of seconds from 0 to " + std::to_string(kMaxSeconds));
    }
    seconds_sum += seconds.get<double>();
    // The sign is one of four plain characters: nothing in it to escape.
    out += "{\"answer\":";
    out += std::to_string(answer);
    out += ",\"bottom\":";
    out += std::to_string(bottom);
    out += right.get<bool>() ? ",\"right\":true,\"seconds\":" : ",\"right\":false,\"seconds\":";
    out += seconds.dump();
    out += ",\"sign\":\"";
    out += sign;
    out += "\",\"top\":";
    out += std::to_string(top);
    out += ",\"tries\":";
    out += std::to_string(tries);
    out += '}';
  } catch (const BadField& bad) {
    throw BadField{where + bad.message};
  }
}

// The list of problems asked into `out` with its count and seconds; nothing when there is none.
void Asked(const json& row, ResultRow& out) {
  const auto it = row.find("asked");
  if (it == row.end()) return;
  if (!it->is_array() || it->size() > kMaxAskedProblems) {
    Bad("asked", "must be a list of at most " + std::to_string(kMaxAskedProblems) + " problems");
  }
  std::string asked = "[";
  for (std::size_t i = 0; i < it->size(); ++i) {
    if (i > 0) asked += ',';
    AppendAskedProblem(asked, (*it)[i], i, out.asked_seconds);
  }
  asked += ']';
  out.asked_problems = static_cast<int>(it->size());
  out.asked = std::move(asked);
}

ResultRow CheckedRow(const json& row) {
  if (!row.is_object()) throw BadField{"must be an object"};
  ResultRow out;
  out.id = Uuid(row);
  out.date = String(row, "date");
  if (!IsIsoDate(out.date)) Bad("date", "must be a date \"YYYY-MM-DD\" such as \"2026-12-21\"");
  out.time = Time(row);
  out.operation = String(row, "operation");
  if (!IsOperationWord(out.operation)) {
    Bad("operation", "must be " + QuotedList(kOperations, &OperationTexts::line_name, " or "));
  }
  out.quiz_mode = Integer(row, "quiz_mode", 1, 3);
  out.set = Set(row);
  out.problems = Integer(row, "problems", 0, kMaxProblems);
  out.right = Integer(row, "right", 0, out.problems);
  out.score = Score(row);
  out.seconds = Seconds(row, out.quiz_mode);
  out.missed = Missed(row);
  Asked(row, out);
  return out;
}

void AppendNumber(std::string& out, int value) {
  char text[16];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// As printf's "%.1f" writes it: room for the longest double written this way.
void AppendOneDecimal(std::string& out, double value) {
  char text[340];
  out.append(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1).ptr);
}

// A JSON string of well-formed UTF-8 text (as every stored text is): the runs of characters
// that need no escape are copied whole.
void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte != 0x7F && byte != '"' && byte != '\\') continue;
    out.append(text.substr(run, i - run));
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += text[i];
    } else {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
    run = i + 1;
  }
  out.append(text.substr(run));
  out += '"';
}

bool NeedsCsvQuotes(std::string_view field) {
  for (const char c : field) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

void AppendCsvField(std::string& out, std::string_view field) {
  if (!NeedsCsvQuotes(field)) {
    out.append(field);
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::variant<ResultRow, std::string> ParseRow(const json& row) {
  try {
    return CheckedRow(row);
  } catch (const BadField& bad) {
    return bad.message;
  }
}

RowView ViewOf(const StoredRow& stored) {
  const ResultRow& r = stored.row;
  RowView view{r.id,
               r.date,
               r.time,
               r.operation,
               r.quiz_mode,
               r.set,
               r.problems,
               r.right,
               r.score,
               r.seconds,
               r.missed,
               std::nullopt,
               r.asked_problems,
               r.asked_seconds,
               stored.pupil,
               stored.class_code};
  if (r.asked) view.asked = *r.asked;
  return view;
}

void CopyRow(const RowView& view, StoredRow& stored) {
  ResultRow& r = stored.row;
  r.id.assign(view.id), r.date.assign(view.date), r.time.assign(view.time);
  r.operation.assign(view.operation);
  r.quiz_mode = view.quiz_mode, r.set = view.set, r.problems = view.problems;
  r.right = view.right, r.score = view.score, r.seconds = view.seconds;
  r.missed.assign(view.missed);
  if (view.asked) {
    r.asked.emplace().assign(*view.asked);
  } else {
    r.asked.reset();
  }
  r.asked_problems = view.asked_problems, r.asked_seconds = view.asked_seconds;
  stored.pupil.assign(view.pupil), stored.class_code.assign(view.class_code);
}

void AppendRowJson(std::string& out, const RowView& r, bool with_asked) {
  out += "{\"id\":"sv;
  AppendJsonString(out, r.id);
  out += ",\"pupil\":"sv;
  AppendJsonString(out, r.pupil);
  out += ",\"date\":"sv;
  AppendJsonString(out, r.date);
  out += ",\"time\":"sv;
  AppendJsonString(out, r.time);
  out += ",\"operation\":"sv;
  AppendJsonString(out, r.operation);
  out += ",\"quiz_mode\":"sv;
  AppendNumber(out, r.quiz_mode);
  out += ",\"set\":"sv;
  if (r.set == 0) {
    out += "\"total\""sv;
  } else {
    AppendNumber(out, r.set);
  }
  out += ",\"problems\":"sv;
  AppendNumber(out, r.problems);
  out += ",\"right\":"sv;
  AppendNumber(out, r.right);
  out += ",\"score\":"sv;
  AppendOneDecimal(out, r.score);
  out += ",\"seconds\":"sv;
  if (r.seconds) {
    AppendNumber(out, *r.seconds);
  } else {
    out += "null"sv;
  }
  out += ",\"missed\":"sv;
  AppendJsonString(out, r.missed);
  if (with_asked && r.asked) {
    out += ",\"asked\":"sv;
    out += *r.asked;  // compact JSON made by ParseRow
  }
  out += '}';
}

std::string CsvHeader() {
  return "date,time,pupil,operation,quiz_mode,set,problems,right,score,seconds,missed,class\r\n";
}

void AppendCsvLine(std::string& out, const RowView& r) {
  AppendCsvField(out, r.date);
  out += ',';
  AppendCsvField(out, r.time);
  out += ',';
  AppendCsvField(out, r.pupil);
  out += ',';
  AppendCsvField(out, r.operation);
  out += ',';
  AppendNumber(out, r.quiz_mode);
  out += ',';
  if (r.set == 0) {
    out += "total"sv;
  } else {
    AppendNumber(out, r.set);
  }
  out += ',';
  AppendNumber(out, r.problems);
  out += ',';
  AppendNumber(out, r.right);
  out += ',';
  AppendOneDecimal(out, r.score);
  out += ',';
  if (r.seconds) AppendNumber(out, *r.seconds);
  out += ',';
  AppendCsvField(out, r.missed);
  out += ',';
  AppendCsvField(out, r.class_code);
  out += "\r\n"sv;
}

bool IsIsoDate(const std::string& text) {
  if (text.size() != 10 || !Digits(text, 0, 4) || text[4] != '-' || !Digits(text, 5, 2) ||
      text[7] != '-' || !Digits(text, 8, 2)) {
    return false;
  }
  const int year = std::stoi(text.substr(0, 4));
  const int month = std::stoi(text.substr(5, 2));
  const int day = std::stoi(text.substr(8, 2));
  constexpr std::array<int, 12> kDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month != 2 || day <= 28 || leap;
}

bool IsOperationWord(const std::string& word) { return OperationOfLineName(word).has_value(); }

}  // namespace qd::hub
