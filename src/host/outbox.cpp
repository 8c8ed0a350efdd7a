/*
 * Keeps finished results in a growing text file until the hub has taken or refused them.
 * OutboxFile::Keep adds a row, while NoteSent and NoteRefused add notes about rows instead of
 * marking them in place. ReadOutbox therefore works out the present state by reading all the lines
 * and setting the notes against the rows. Only TidyOutbox shortens the file, once no row is
 * waiting or refused. Reading holds a shared lock and tidying an exclusive one.
 */
#include "host/outbox.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace qd {
namespace {

using nlohmann::json;

// The hub counts at most nine tries of a problem; a setup may allow up to 99.
constexpr int kMostTriesKept = 9;

double OneDecimal(double value) { return std::round(value * 10) / 10; }

json AskedJson(const std::vector<AskedProblem>& asked) {
  json list = json::array();
  for (const AskedProblem& p : asked) {
    list.push_back({{"top", p.top},
                    {"sign", std::string(1, p.sign)},
                    {"bottom", p.bottom},
                    {"answer", p.answer},
                    {"tries", std::min(p.tries, kMostTriesKept)},
                    {"right", p.right},
                    {"seconds", OneDecimal(p.seconds)}});
  }
  return list;
}

// Set 0 is written as "total", and a result without a time gets an explicit null, so every row has
// the same keys.
json RowJson(const ResultEntry& entry, const std::string& id) {
  const DrillResult& r = entry.result;
  return {{"id", id},
          {"date", IsoDate(entry.date)},
          {"time", ClockTime(entry.seconds_since_midnight)},
          {"operation", OperationName(r.operation)},
          {"quiz_mode", static_cast<int>(r.quiz_mode)},
          {"set", r.set == 0 ? json("total") : json(r.set)},
          {"problems", r.problems},
          {"right", r.right},
          {"score", OneDecimal(r.score)},
          {"seconds", r.seconds ? json(*r.seconds) : json()},
          {"missed", r.missed},
          {"asked", AskedJson(r.asked)}};
}

// One line of JSON; text that is not UTF-8 is written with U+FFFD rather than thrown on.
std::string Line(const json& value) {
  // Without an indent, dump writes no line breaks and escapes those inside strings, which keeps
  // one record on one line, as ContentsOf reads them.
  return value.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

// The whole file, read under a lock of `kind`, or nothing when it cannot be opened.
struct LockedFile {
  // Waits until the lock is free and holds it until the destructor closes the file. A symbolic
  // link at `path` is refused, and O_NONBLOCK keeps the open from hanging on a named pipe. After a
  // failure fd is -1, which callers test before reading.
  explicit LockedFile(const std::string& path, int flags, int kind)
      : fd(::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) {
    if (fd >= 0 && ::flock(fd, kind) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ~LockedFile() {
    if (fd >= 0) ::close(fd);
  }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  std::string ReadAll() const {
    std::string bytes;
    char buffer[65536];
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return bytes;
      bytes.append(buffer, static_cast<size_t>(n));
      at += n;
    }
  }
  int fd;
};

// What one line says; false when it is not one of the program's lines.
bool TakeLine(const std::string& line, std::vector<WaitingRow>& rows,
              std::map<std::string, std::string>& refused, std::vector<std::string>& sent) {
  // Parsing without exceptions turns bad JSON into a discarded value, which is not an object, so a
  // damaged line is just refused here.
  const json value = json::parse(line, nullptr, false);
  if (!value.is_object()) return false;
  // Every type is tested before the conversions below, which would throw on a wrong one; a missing
  // pupil reads as null and fails the test.
  if (value.contains("row") && value["row"].is_object() && value["row"].contains("id") &&
      value["row"]["id"].is_string() && value.value("pupil", json()).is_string()) {
    rows.push_back({value["row"]["id"], value["pupil"], value["row"].dump()});
    return true;
  }
  if (value.contains("sent") && value["sent"].is_array()) {
    for (const json& id : value["sent"])
      if (id.is_string()) sent.push_back(id);
    return true;
  }
  if (value.contains("refused") && value["refused"].is_string()) {
    refused[value["refused"]] = value.value("why", json()).is_string() ? value["why"] : "";
    return true;
  }
  return false;
}

OutboxContents ContentsOf(const std::string& bytes, const std::string& path) {
  OutboxContents contents;
  if (!bytes.starts_with(kOutboxHeader)) {
    contents.problem = path + " is not a file of this program; it was left as it is";
    return contents;
  }
  std::vector<WaitingRow> rows;
  std::map<std::string, std::string> refused;
  std::vector<std::string> sent;
  std::istringstream lines(bytes.substr(std::string_view(kOutboxHeader).size()));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && !TakeLine(line, rows, refused, sent)) ++contents.unreadable_lines;
  }
  std::sort(sent.begin(), sent.end());
  for (WaitingRow& row : rows) {
    // A sent note outranks a refusal, wherever the two stand in the file. With rows A, B and C,
    // sent A and refused B, C waits and B is listed as refused.
    if (std::binary_search(sent.begin(), sent.end(), row.id)) continue;
    const auto it = refused.find(row.id);
    if (it != refused.end()) {
      contents.refused.push_back({row.id, row.pupil, it->second});
    } else {
      contents.waiting.push_back(std::move(row));
    }
  }
  return contents;
}

}  // namespace

OutboxContents ReadOutbox(const std::string& path) {
  const LockedFile file(path, O_RDONLY, LOCK_SH);
  if (file.fd < 0) {
    OutboxContents none;
    if (errno != ENOENT) none.problem = "cannot read " + path + ": " + std::strerror(errno);
    return none;
  }
  const std::string bytes = file.ReadAll();
  // An empty file counts as nothing waiting; ContentsOf would report it as foreign for want of the
  // header.
  if (bytes.empty()) return {};
  return ContentsOf(bytes, path);
}

std::string NoteSent(const std::vector<std::string>& ids, const std::string& path) {
  return AppendRecord(OutboxRecordFile(path), OutboxSentLine(ids));
}

std::string NoteRefused(const std::string& id, const std::string& why, const std::string& path) {
  return AppendRecord(OutboxRecordFile(path), OutboxRefusedLine(id, why));
}

// Reads, decides and cuts under one exclusive lock, so no process that takes the same lock can add
// a row in between.
void TidyOutbox(const std::string& path) {
  const LockedFile file(path, O_RDWR, LOCK_EX);
  if (file.fd < 0) return;
  const OutboxContents contents = ContentsOf(file.ReadAll(), path);
  if (!contents.problem.empty() || !contents.waiting.empty() || !contents.refused.empty()) return;
  // The header was matched above, so the file has at least these 20 bytes and the call can only
  // shorten it.
  if (::ftruncate(file.fd, static_cast<off_t>(std::string_view(kOutboxHeader).size())) == 0) {
    ::fsync(file.fd);
  }
}

std::string NewRowId() {
  std::array<unsigned char, 16> bytes{};
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::getrandom(bytes.data() + done, bytes.size() - done, 0);
    if (n > 0) done += static_cast<size_t>(n);
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // the RFC 4122 variant
  std::string id;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give the groups 8-4-4-4-12, 36 characters in all.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    id += hex;
  }
  return id;
}

std::string OutboxRowLine(const ResultEntry& entry, const std::string& id) {
  return Line({{"pupil", entry.pupil}, {"row", RowJson(entry, id)}});
}

std::string OutboxSentLine(const std::vector<std::string>& ids) { return Line({{"sent", ids}}); }

std::string OutboxRefusedLine(const std::string& id, const std::string& why) {
  return Line({{"refused", id}, {"why", why}});
}

RecordFile OutboxRecordFile(const std::string& path) { return {path, kOutboxHeader, true, 0600}; }

// The id is drawn once, here, and stored with the row, so each later sending can carry the same
// one. Keeping an entry twice makes two rows.
std::string OutboxFile::Keep(const ResultEntry& entry) {
  return AppendRecord(OutboxRecordFile(path_), OutboxRowLine(entry, NewRowId()));
}

}  // namespace qd
