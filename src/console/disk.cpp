#include "console/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "console/device_errors.h"
#include "console/host.h"

namespace qd {
namespace {

namespace de = device_error;

constexpr size_t kMaxBaseLength = 8;
constexpr size_t kMaxExtensionLength = 3;
constexpr int kEndOfFile = EOF;
constexpr char kRecordPad = ' ';
constexpr long kMaxRecordNumber = 1L << 24;  // keeps every record offset well inside a long

// Characters a PC file name may hold besides letters and digits.
constexpr std::string_view kNamePunctuation = "!#$%&'()-@^_`{}~";

bool IsNameCharacter(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u < 128 && std::isalnum(u)) || kNamePunctuation.find(c) != std::string_view::npos;
}

bool IsNamePart(std::string_view part, size_t max_length) {
  return part.size() <= max_length && std::all_of(part.begin(), part.end(), IsNameCharacter);
}

// A name of at most 8 + 3 characters that a PC could hold, so it stays in the current directory:
// no separators, no "..", no wildcards, no blanks or control characters.
bool IsPcFileName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  return !base.empty() && IsNamePart(base, kMaxBaseLength) &&
         IsNamePart(extension, kMaxExtensionLength);
}

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// PC file names ignore case: "QUIZDRIL.DAT" finds a "quizdril.dat" the user copied in. The
// exact name wins; without any match the name is used as the program gave it.
std::string OnDiskName(std::string_view name) {
  std::string wanted(name);
  if (!wanted.empty() && wanted.back() == '.') wanted.pop_back();  // "NAME." is "NAME"
  if (PathExists(wanted)) return wanted;
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return wanted;
  std::string found = wanted;
  while (const dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, wanted.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// Checks `name` and finds it on disk; 0 or 64.
int ResolveName(std::string_view name, std::string& path) {
  if (!IsPcFileName(name)) return de::kBadFileName;
  path = OnDiskName(name);
  return 0;
}

int LastError() { return Disk::ErrorFromErrno(errno); }

// Makes a rename or delete last: the directory entry itself is pushed to the disk.
void SyncCurrentDirectory() {
  int fd = ::open(".", O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the step itself has already succeeded
  ::close(fd);
}

// A string value of a record line cannot hold its own quotes or a line end: they would split
// the value when the line is read back. They become an apostrophe and a blank.
std::string QuotedValue(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') c = '\'';
    if (c == '\r' || c == '\n') c = ' ';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace

int Disk::ErrorFromErrno(int errno_value) {
  switch (errno_value) {
    case 0:
      return de::kInternalError;  // a failure that set no code
    case ENOENT:
      return de::kFileNotFound;
    case ENOTDIR:
    case ELOOP:
      return de::kPathNotFound;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return de::kBadFileName;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return de::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return de::kPermissionDenied;
    case ENOMEDIUM:
    case EBUSY:
    case EAGAIN:
      return de::kDiskNotReady;
    case EIO:
      return de::kDiskMedia;
    case ENODEV:
    case ENXIO:
      return de::kDeviceUnavailable;
    case EBADF:
      return de::kBadFileNumber;
    case EEXIST:
    case ENOTEMPTY:
      return de::kFileExists;
    case EMFILE:
    case ENFILE:
      return de::kTooManyFiles;
    case EXDEV:
      return de::kRenameAcrossDisks;
    case EISDIR:
      return de::kPathFileAccess;
    default:
      return de::kSystemErrorBase + errno_value;
  }
}

// --- Disk ----------------------------------------------------------------------------------

namespace {

// Opens a file that exists, without creating anything and without waiting: an ordinary open of
// a FIFO blocks until someone opens its other end. Only a regular file is taken (through a link
// to one, as a user may link a file in): 0, or an errno value, or -1 for something that is not
// a regular file, with `directory` telling whether it is a directory.
int OpenExisting(const std::string& path, int flags, int& fd, struct stat& info) {
  fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    fd = -1;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

// Makes a missing file, empty, without following a link of its name: a link that leads nowhere
// is replaced by the new file; a file that another copy of the program made meanwhile is kept.
int MakeMissingFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd >= 0) {
    ::close(fd);
    SyncFolderOf(path);
    return 0;
  }
  if (errno != EEXIST) return errno;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return 0;
  SafeFile empty;
  if (int error = empty.Create(path)) return error;
  return empty.Commit();
}

constexpr int kNotRegular = -1;

int OpenError(int error, const struct stat& info) {
  if (error != kNotRegular) return Disk::ErrorFromErrno(error);
  return S_ISDIR(info.st_mode) ? de::kPathFileAccess : de::kDeviceUnavailable;
}

// Input, Append and Records70: the file as it stands (Append and Records70 make a missing one).
// A file too large to be one of the program's is closed again at once, its size in `refused`.
int OpenInPlace(const std::string& path, FileMode mode, std::FILE*& opened, long long& refused) {
  const int flags = mode == FileMode::Input    ? O_RDONLY
                    : mode == FileMode::Append ? O_WRONLY | O_APPEND
                                               : O_RDWR;
  int fd = -1;
  struct stat info {};
  int error = OpenExisting(path, flags, fd, info);
  if (error == ENOENT && mode != FileMode::Input) {
    if ((error = MakeMissingFile(path)) == 0) error = OpenExisting(path, flags, fd, info);
  }
  if (error != 0) return OpenError(error, info);
  if (info.st_size > kMaxFileBytes) {
    ::close(fd);
    refused = static_cast<long long>(info.st_size);
    return de::kDiskMedia;
  }
  const char* how = mode == FileMode::Input ? "rb" : mode == FileMode::Append ? "ab" : "r+b";
  opened = ::fdopen(fd, how);
  if (opened == nullptr) {
    error = LastError();
    ::close(fd);
    return error;
  }
  return 0;
}

// A file the user may not write (made read-only, or someone else's) is protected: a save must
// not replace it, although the folder would let a rename do so. 0 or the device error.
int ProtectionOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return ::access(path.c_str(), W_OK) == 0 ? 0 : LastError();
}

// Output: a new file beside the old one. A write-protected file of the name stays protected, as
// it would if it were written in place; a directory of the name is refused at once.
int OpenReplacement(const std::string& path, SafeFile& replacement, std::FILE*& opened) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return de::kPathFileAccess;
  if (int protection = ProtectionOf(path)) return protection;
  if (int error = replacement.Create(path)) return Disk::ErrorFromErrno(error);
  const int stream_fd = ::dup(replacement.fd());
  opened = stream_fd < 0 ? nullptr : ::fdopen(stream_fd, "wb");
  if (opened == nullptr) {
    const int error = LastError();
    if (stream_fd >= 0) ::close(stream_fd);
    replacement.Discard();
    return error;
  }
  return 0;
}

}  // namespace

int Disk::Open(std::string_view name, FileMode mode, DiskFile& file) {
  if (int fault = host_.InjectedFault(Device::Disk)) return fault;
  std::string path;
  if (int error = ResolveName(name, path)) return error;
  if (file.file_ != nullptr) std::fclose(file.file_);
  file.file_ = nullptr;
  file.replacement_.Discard();
  file.lost_error_ = 0;
  errno = 0;
  std::FILE* opened = nullptr;
  long long refused_bytes = 0;
  const int error = mode == FileMode::Output ? OpenReplacement(path, file.replacement_, opened)
                                             : OpenInPlace(path, mode, opened, refused_bytes);
  if (refused_bytes > 0) {
    host_.FileRefused(path + " is " + std::to_string(refused_bytes) +
                      " bytes, more than the program's files ever hold (" +
                      std::to_string(kMaxFileBytes) + " at most): not read");
  }
  if (error != 0) return error;
  file.host_ = &host_;
  file.file_ = opened;
  file.mode_ = mode;
  return 0;
}

int Disk::Remove(std::string_view name) {
  if (int fault = host_.InjectedFault(Device::Disk)) return fault;
  std::string path;
  if (int error = ResolveName(name, path)) return error;
  if (::unlink(path.c_str()) != 0) return LastError();
  SyncCurrentDirectory();
  return 0;
}

int Disk::Rename(std::string_view from, std::string_view to) {
  if (int fault = host_.InjectedFault(Device::Disk)) return fault;
  std::string from_path, to_path;
  if (int error = ResolveName(from, from_path)) return error;
  if (int error = ResolveName(to, to_path)) return error;
  // rename() replaces an existing target in one step: there is never a moment without it.
  if (std::rename(from_path.c_str(), to_path.c_str()) != 0) return LastError();
  SyncCurrentDirectory();
  return 0;
}

bool Disk::Exists(std::string_view name) const {
  struct stat info {};
  return IsPcFileName(name) && ::stat(OnDiskName(name).c_str(), &info) == 0;
}

// --- DiskFile ------------------------------------------------------------------------------

DiskFile::~DiskFile() {
  if (file_ != nullptr) std::fclose(file_);  // an Output file not closed is dropped (SafeFile)
}

int DiskFile::Fault() const {
  if (host_ == nullptr) return de::kBadFileNumber;
  return host_->InjectedFault(Device::Disk);
}

namespace {

bool IsWriting(FileMode mode) { return mode != FileMode::Input; }
bool IsText(FileMode mode) { return mode != FileMode::Records70; }

// Writes and flushes at once, so that a full or failing disk is reported by the step that wrote.
int WriteBytes(std::FILE* file, std::string_view bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
    int error = LastError();
    std::clearerr(file);
    return error;
  }
  return 0;
}

int ReadError(std::FILE* file) {
  int error = std::ferror(file) ? LastError() : de::kInputPastEnd;
  std::clearerr(file);
  return error;
}

int Peek(std::FILE* file) {
  int c = std::getc(file);
  if (c != kEndOfFile) std::ungetc(c, file);
  return c;
}

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

// Takes one line end: CR LF, or a lone CR or LF.
void SkipLineEnd(std::FILE* file) {
  int c = std::getc(file);
  if (c == '\r') {
    if (Peek(file) == '\n') std::getc(file);
  } else if (c != '\n' && c != kEndOfFile) {
    std::ungetc(c, file);
  }
}

// Skips to the end of the current value: past its comma, or past the line end.
void SkipValueEnd(std::FILE* file) {
  for (int c = Peek(file); c != kEndOfFile; c = Peek(file)) {
    if (IsLineEnd(c)) return SkipLineEnd(file);
    std::getc(file);
    if (c == ',') return;
  }
}

void SkipLeadingBlanks(std::FILE* file) {
  for (int c = Peek(file); c == ' ' || c == '\t' || IsLineEnd(c); c = Peek(file)) std::getc(file);
}

// Takes the next character into `text` while it has room; past kMaxLineLength the rest of an
// overlong line or value is read and dropped.
void TakeCharacter(std::FILE* file, std::string& text) {
  const int c = std::getc(file);
  if (text.size() < kMaxLineLength) text += static_cast<char>(c);
}

std::string ReadQuoted(std::FILE* file) {
  std::string text;
  std::getc(file);  // the opening quote
  for (int c = Peek(file); c != kEndOfFile && c != '"' && !IsLineEnd(c); c = Peek(file)) {
    TakeCharacter(file, text);
  }
  if (Peek(file) == '"') std::getc(file);
  return text;
}

std::string ReadBare(std::FILE* file) {
  std::string text;
  for (int c = Peek(file); c != kEndOfFile && c != ',' && !IsLineEnd(c); c = Peek(file)) {
    TakeCharacter(file, text);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

}  // namespace

int DiskFile::Write(std::string_view text, bool line_end) {
  if (int fault = Fault()) return fault;
  if (file_ == nullptr) return de::kBadFileNumber;
  if (!IsWriting(mode_) || !IsText(mode_)) return de::kBadFileMode;
  std::string bytes(text);
  if (line_end) bytes += "\r\n";
  return WriteBytes(file_, bytes);
}

int DiskFile::WriteRecordLine(const std::vector<RecordValue>& values) {
  std::string line;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += ',';
    line += values[i].is_text ? QuotedValue(values[i].text) : std::to_string(values[i].number);
  }
  return Write(line);
}

int DiskFile::ReadValue(std::string& value) {
  if (int fault = Fault()) return fault;
  if (file_ == nullptr) return de::kBadFileNumber;
  if (mode_ != FileMode::Input) return de::kBadFileMode;
  SkipLeadingBlanks(file_);
  if (Peek(file_) == kEndOfFile) return ReadError(file_);
  value = Peek(file_) == '"' ? ReadQuoted(file_) : ReadBare(file_);
  SkipValueEnd(file_);
  return 0;
}

int DiskFile::ReadValue(long& value) {
  std::string text;
  if (int error = ReadValue(text)) return error;
  // Like the PC, a value that is not a number reads as 0; callers check ranges.
  value = std::strtol(text.c_str(), nullptr, 10);
  return 0;
}

int DiskFile::ReadLine(std::string& line) {
  if (int fault = Fault()) return fault;
  if (file_ == nullptr) return de::kBadFileNumber;
  if (mode_ != FileMode::Input) return de::kBadFileMode;
  if (Peek(file_) == kEndOfFile) return ReadError(file_);
  std::string text;
  for (int c = Peek(file_); c != kEndOfFile && !IsLineEnd(c); c = Peek(file_)) {
    TakeCharacter(file_, text);
  }
  SkipLineEnd(file_);
  line = std::move(text);
  return 0;
}

bool DiskFile::AtEnd() const {
  if (file_ == nullptr) return true;
  if (mode_ == FileMode::Input) return Peek(file_) == kEndOfFile;
  if (mode_ != FileMode::Records70) return true;
  long position = std::ftell(file_);
  struct stat info {};
  return ::fstat(::fileno(file_), &info) != 0 || position >= info.st_size;
}

int DiskFile::Length(long& bytes) {
  if (int fault = Fault()) return fault;
  if (file_ == nullptr) return de::kBadFileNumber;
  if (IsWriting(mode_) && std::fflush(file_) != 0) return LastError();
  struct stat info {};
  if (::fstat(::fileno(file_), &info) != 0) return LastError();
  bytes = static_cast<long>(info.st_size);
  return 0;
}

int DiskFile::Seek(long offset) {
  if (int fault = Fault()) return fault;
  if (file_ == nullptr) return de::kBadFileNumber;
  if (mode_ != FileMode::Input) return de::kBadFileMode;
  if (offset < 0) return de::kBadRecordNumber;
  if (std::fseek(file_, offset, SEEK_SET) != 0) return LastError();
  return 0;
}

int DiskFile::ReadRecord(long n, std::string& record) {
  if (int fault = Fault()) return fault;
  if (file_ == nullptr) return de::kBadFileNumber;
  if (mode_ != FileMode::Records70) return de::kBadFileMode;
  if (n < 1 || n > kMaxRecordNumber) return de::kBadRecordNumber;
  if (std::fseek(file_, (n - 1) * kRecordLength, SEEK_SET) != 0) return LastError();
  std::string bytes(kRecordLength, '\0');
  size_t got = std::fread(bytes.data(), 1, bytes.size(), file_);
  if (got < bytes.size() && std::ferror(file_)) {
    int error = LastError();
    std::clearerr(file_);
    return error;
  }
  std::clearerr(file_);
  record = std::move(bytes);  // a record past the end reads as NUL bytes
  return 0;
}

int DiskFile::WriteRecord(long n, std::string_view record) {
  if (int fault = Fault()) return fault;
  if (file_ == nullptr) return de::kBadFileNumber;
  if (mode_ != FileMode::Records70) return de::kBadFileMode;
  if (n < 1 || n > kMaxRecordNumber) return de::kBadRecordNumber;
  if (std::fseek(file_, (n - 1) * kRecordLength, SEEK_SET) != 0) return LastError();
  std::string bytes(record.substr(0, kRecordLength));
  bytes.resize(kRecordLength, kRecordPad);
  return WriteBytes(file_, bytes);
}

int DiskFile::Sync() {
  if (int fault = Fault()) return fault;
  if (file_ == nullptr) return de::kBadFileNumber;
  if (!IsWriting(mode_)) return 0;
  if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) return LastError();
  return 0;
}

int DiskFile::Close() {
  if (file_ == nullptr && !replacement_.IsHeld() && lost_error_ == 0) return 0;
  if (int fault = Fault()) return fault;
  if (lost_error_ != 0) return lost_error_;  // a repeat cannot bring the new content back
  if (file_ != nullptr) {
    errno = 0;
    const int result = std::fclose(std::exchange(file_, nullptr));
    if (result != 0) return Lost(LastError());
  }
  if (!replacement_.IsHeld()) return 0;
  // The file may have been protected since it was opened; the new content is kept for a repeat.
  if (int protection = ProtectionOf(replacement_.target_path())) return protection;
  const int error = replacement_.Commit();
  return error == 0 ? 0 : Lost(Disk::ErrorFromErrno(error));
}

void DiskFile::Abandon() {
  if (file_ != nullptr) std::fclose(std::exchange(file_, nullptr));
  replacement_.Discard();
  lost_error_ = 0;
}

int DiskFile::Lost(int error) {
  replacement_.Discard();
  if (mode_ == FileMode::Output) lost_error_ = error;
  return error;
}

}  // namespace qd
