#include "host/results_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/operation.h"

namespace qd {
namespace {

std::string OneDecimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

std::string Failure(const RecordFile& file, const std::string& what) {
  const size_t slash = file.path.rfind('/');
  const std::string name = slash == std::string::npos ? file.path : file.path.substr(slash + 1);
  return "cannot write " + name + ": " + what;
}

// Writes all of `bytes`; false on any failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// What is there instead of a plain file.
std::string NotPlain(const struct stat& st) {
  if (S_ISFIFO(st.st_mode)) return "it is a FIFO, not a plain file";
  if (S_ISDIR(st.st_mode)) return "it is a folder, not a plain file";
  return "it is not a plain file";
}

// Whether the file of `size` bytes ends in a line end (an empty one does).
bool EndsInLineEnd(int fd, off_t size) {
  char last = '\n';
  return size == 0 || ::pread(fd, &last, 1, size - 1) != 1 || last == '\n';
}

// Whether the file of `size` bytes starts with `header`.
bool StartsWith(int fd, off_t size, const std::string& header) {
  if (size < static_cast<off_t>(header.size())) return false;
  std::string start(header.size(), '\0');
  return ::pread(fd, start.data(), start.size(), 0) == static_cast<ssize_t>(start.size()) &&
         start == header;
}

// What is written before a record: the header into a new file, a line end after a last record
// that lacks one (a hand edit, a cut copy, a write cut short), so that the record is never glued
// to it. The line end is the header's own.
std::string BeforeTheRecord(const RecordFile& file, int fd, off_t size) {
  if (size == 0) return file.header;
  if (EndsInLineEnd(fd, size)) return {};
  return file.header.ends_with("\r\n") ? "\r\n" : "\n";
}

// Appends under the lock; the file is put back to its old length when the record does not fit.
std::string AppendLocked(const RecordFile& file, int fd, const std::string& record) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return Failure(file, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return Failure(file, NotPlain(st));
  if (file.header_must_lead && st.st_size > 0 && !StartsWith(fd, st.st_size, file.header)) {
    return Failure(file, "it is not a file of this program; it was left as it is");
  }
  const std::string bytes = BeforeTheRecord(file, fd, st.st_size) + record;
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    const int error = errno;
    if (::ftruncate(fd, st.st_size) == 0) ::fsync(fd);
    return Failure(file, std::strerror(error));
  }
  return {};
}

// Why the file could not be opened: what is there instead of a plain file, or the system's
// reason.
std::string OpenFailure(const std::string& path, int error) {
  struct stat st;
  if (error == ELOOP) return "it is a link";
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::strerror(error);
  return NotPlain(st);
}

}  // namespace

std::string OperationName(Operation operation) {
  return IsOperationNumber(NumberOf(operation)) ? std::string(TextsOf(operation).line_name)
                                                : std::to_string(NumberOf(operation));
}

std::string IsoDate(const std::string& date) {
  int month = 1, day = 1, year = 2026;
  std::sscanf(date.c_str(), "%2d-%2d-%4d", &month, &day, &year);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year % 10000, month % 100, day % 100);
  return text;
}

std::string ClockTime(double seconds_since_midnight) {
  const long s = static_cast<long>(std::floor(seconds_since_midnight));
  char text[16];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", (s / 3600) % 24, (s / 60) % 60, s % 60);
  return text;
}

std::string CsvRecord(const std::vector<std::string>& fields) {
  std::string record;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    const std::string& f = fields[i];
    if (f.find_first_of(",\"\r\n") == std::string::npos) {
      record += f;
      continue;
    }
    record += '"';
    for (char c : f) {
      if (c == '"') record += '"';
      record += c;
    }
    record += '"';
  }
  return record + "\r\n";
}

std::string ResultsHeader() {
  return CsvRecord({"date", "time", "pupil", "operation", "quiz_mode", "set", "problems", "right",
                    "score", "seconds", "missed", "asked", "ranges"});
}

std::string AskedText(const std::vector<AskedProblem>& asked) {
  std::string text;
  for (const AskedProblem& p : asked) {
    if (!text.empty()) text += ' ';
    text += std::to_string(p.top) + p.sign + std::to_string(p.bottom) + ':' +
            (p.right ? std::to_string(p.tries) : "x");
  }
  return text;
}

std::string SpreadsheetText(const std::string& field) {
  if (field.empty() || std::string_view("=+-@\t\r").find(field[0]) == std::string_view::npos) {
    return field;
  }
  return "'" + field;
}

std::string ResultRow(const DrillResult& r, const std::string& pupil, const std::string& date,
                      double seconds_since_midnight) {
  return CsvRecord({IsoDate(date), ClockTime(seconds_since_midnight), SpreadsheetText(pupil),
                    OperationName(r.operation), std::to_string(static_cast<int>(r.quiz_mode)),
                    r.set == 0 ? "total" : std::to_string(r.set), std::to_string(r.problems),
                    std::to_string(r.right), OneDecimal(r.score),
                    r.seconds ? std::to_string(*r.seconds) : "", r.missed, AskedText(r.asked),
                    r.ranges});
}

std::string AppendRecord(const RecordFile& file, const std::string& record) {
  // Not blocking in the open: a FIFO of that name must not hang the drill. Read too, for the
  // last byte of the file.
  const int fd =
      ::open(file.path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
             file.mode);
  if (fd < 0) return Failure(file, OpenFailure(file.path, errno));
  std::string failure;
  if (::flock(fd, LOCK_EX) != 0) {
    failure = Failure(file, std::strerror(errno));
  } else {
    failure = AppendLocked(file, fd, record);
  }
  ::close(fd);
  return failure;
}

std::string AppendResultRow(const std::string& row, const std::string& path) {
  return AppendRecord({path, ResultsHeader()}, row);
}

}  // namespace qd
