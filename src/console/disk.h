// Files in the current directory, as the program's file statements see them. Every operation
// returns 0 or the device-error number of its failure (device_errors.h), so that a caller can
// hand it to the error handling as one guarded step. Operating-system failures are mapped to the
// PC's numbers; anything without a PC number becomes an unexpected error with a number of its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/safe_file.h"

namespace qd {

class Host;

enum class FileMode {
  Input,     // text, read from the start
  Output,    // text, a new file replacing an old one when it is closed
  Append,    // text, written at the end (created when missing)
  Records70  // fixed 70-byte records, read and written by number
};

inline constexpr int kRecordLength = 70;
// The largest file the program opens. Its own files are a few kilobytes (the help file, the
// largest, some 16 KB); a bigger one is no file of the program's, and reading it would hold a
// screen up for as long as it takes. Opening one fails at once with 72, the error of a file that
// cannot be read, and the host is told its size (Host::FileRefused).
inline constexpr long kMaxFileBytes = 1L << 20;
// The longest line or value a read keeps: the rest of a longer one is read past, so that no
// file made by hand can fill the memory.
inline constexpr size_t kMaxLineLength = 4096;

// One value of a record line: a string (written in double quotes) or a number.
struct RecordValue {
  bool is_text = false;
  std::string text;
  long number = 0;
  static RecordValue Text(std::string s) { return {true, std::move(s), 0}; }
  static RecordValue Number(long n) { return {false, {}, n}; }
};

class Disk;

// An open file. Closing happens on destruction too (without a fault check), so an unwinding
// program never leaves a file open; a file opened for Output that is destroyed without Close is
// dropped and the old file of its name stays.
class DiskFile {
 public:
  DiskFile() = default;
  ~DiskFile();
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }

  // Text output: writes `text`, then CR LF unless `line_end` is false.
  int Write(std::string_view text, bool line_end = true);
  // Writes the values separated by commas, strings in double quotes, numbers bare, then CR LF.
  int WriteRecordLine(const std::vector<RecordValue>& values);
  // Reads the next value: up to a comma or the line end, leading blanks skipped; a string in
  // double quotes is taken without its quotes. Fails with 62 at the end of the file.
  int ReadValue(std::string& value);
  int ReadValue(long& value);
  // Reads a whole line up to CR LF (the line end is not included). 62 at the end of the file.
  int ReadLine(std::string& line);
  // True when nothing is left to read.
  bool AtEnd() const;
  int Length(long& bytes);
  // Text input: moves the read position to byte `offset` from the start of the file (0-based).
  // A position at or past the end leaves nothing to read.
  int Seek(long offset);
  // Fixed-record files: record n counts from 1; a record past the end reads as 70 NUL bytes.
  int ReadRecord(long n, std::string& record);
  int WriteRecord(long n, std::string_view record);
  // Pushes written data to the disk itself (fsync), for saves that must survive a power cut.
  int Sync();
  // Closing a file that is not open does nothing and succeeds, as on the PC. Closing an Output
  // file puts it in place of the old file of its name (pushed to the disk, then renamed), unless
  // that file is one the user may not write (70, the new content kept for a repeat once it is
  // made writable). A close whose new content was lost fails again when repeated.
  int Close();
  // Closes without a fault check, and an Output file is dropped: the old file of its name stays.
  void Abandon();

 private:
  friend class Disk;
  int Fault() const;
  int Lost(int error);  // the new content is gone: every later Close says `error`
  Host* host_ = nullptr;
  std::FILE* file_ = nullptr;
  SafeFile replacement_;  // Output: the new file, put in place of the old one by Close
  int lost_error_ = 0;    // why the new content of an Output file was lost
  FileMode mode_ = FileMode::Input;
};

// The turn of one copy of the program at rewriting its files: held from a save's first read
// to its last rename, so that two copies working in one folder save one after the other and
// neither loses what the other saved. Released when destroyed.
class DiskLock {
 public:
  DiskLock() = default;
  ~DiskLock() { Release(); }
  DiskLock(const DiskLock&) = delete;
  DiskLock& operator=(const DiskLock&) = delete;
  void Release();

 private:
  friend class Disk;
  Disk* disk_ = nullptr;
};

class Disk {
 public:
  explicit Disk(Host& host) : host_(host) {}
  ~Disk();
  Disk(const Disk&) = delete;
  Disk& operator=(const Disk&) = delete;

  // Takes the lock of the files in the current directory into `lock` (an advisory flock on the
  // hidden file kLockFileName there). Taking it again while it is held (a save inside a save)
  // just counts. Waits while another copy holds it, for `lock_patience` at most: then 71 (disk not
  // ready), which the user may repeat. A folder that cannot hold the lock file (read-only) is
  // not locked: its saves fail at their own steps. Not a fault-injection step.
  int Lock(DiskLock& lock);
  static constexpr const char* kLockFileName = ".quizdrill.lock";
  std::chrono::milliseconds lock_patience{5000};

  // Opens `name` in the current directory into `file` (closing what `file` held). Names are
  // PC names of at most 8 + 3 characters (anything else fails with 64, so no name reaches outside
  // the current directory), found on disk regardless of case. A record file is created when
  // missing.
  //
  // Nothing is ever written through a link, and nothing the program did not make is taken for
  // one of its files: Output writes a new file beside the old one (SafeFile) that Close renames
  // over it, so a link or a stale file of that name is replaced, not written to; a missing file
  // (Append, Records70) is made the same way. Opening never waits: anything that is not a
  // regular file (a FIFO, a device, a socket, a link to one) fails with 68, a directory with 75,
  // a file over kMaxFileBytes with 72.
  int Open(std::string_view name, FileMode mode, DiskFile& file);
  int Remove(std::string_view name);
  // Renames `from` to `to`; an existing `to` is replaced in one atomic step.
  int Rename(std::string_view from, std::string_view to);
  // Whether `name` exists (a link that leads nowhere does not count), without a fault check (for
  // tests, start-up checks, and a save that must not make a file another copy made meanwhile).
  bool Exists(std::string_view name) const;

  // The PC device-error number for an errno value of a failed file operation; a code without a
  // PC number gives device_error::kSystemErrorBase + errno.
  static int ErrorFromErrno(int errno_value);

 private:
  friend class DiskLock;
  void Unlock();
  Host& host_;
  int lock_fd_ = -1;    // the open lock file while the lock is held (or taken without a file)
  int lock_depth_ = 0;  // locks held, nested
};

}  // namespace qd
