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

std::string OperationName(int operation) {
  return IsOperationNumber(operation) ? std::string(TextsOf(OperationNumbered(operation)).line_name)
                                      : std::to_string(operation);
}

// "2026-12-21" and "09:31:05" of the host's date and clock.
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

std::string OneDecimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

std::string Failure(const std::string& what) {
  return "cannot write " + std::string(kResultsFile) + ": " + what;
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

// What is written before a row: the header into a new file, a line end after a last row that
// lacks one (a hand edit, a cut copy), so that the row is never glued to it.
std::string BeforeTheRow(int fd, off_t size) {
  if (size == 0) return ResultsHeader();
  return EndsInLineEnd(fd, size) ? std::string() : std::string("\r\n");
}

// Appends under the lock; the file is put back to its old length when the row does not fit.
std::string AppendLocked(int fd, const std::string& row) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return Failure(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return Failure(NotPlain(st));
  const std::string bytes = BeforeTheRow(fd, st.st_size) + row;
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    const int error = errno;
    if (::ftruncate(fd, st.st_size) == 0) ::fsync(fd);
    return Failure(std::strerror(error));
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
                    "score", "seconds", "missed"});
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
                    OperationName(NumberOf(r.operation)),
                    std::to_string(static_cast<int>(r.quiz_mode)),
                    r.set == 0 ? "total" : std::to_string(r.set), std::to_string(r.problems),
                    std::to_string(r.right), OneDecimal(r.score),
                    r.seconds ? std::to_string(*r.seconds) : "", r.missed});
}

std::string AppendResultRow(const std::string& row, const std::string& path) {
  // Not blocking in the open: a FIFO of that name must not hang the drill. Read too, for the
  // last byte of the file.
  const int fd =
      ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return Failure(OpenFailure(path, errno));
  std::string failure;
  if (::flock(fd, LOCK_EX) != 0) {
    failure = Failure(std::strerror(errno));
  } else {
    failure = AppendLocked(fd, row);
  }
  ::close(fd);
  return failure;
}

}  // namespace qd
