#include "console/safe_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace qd {
namespace {

// Tries of a fresh name before giving up: another file taking each of them in turn would need
// someone guessing 64-bit random numbers.
constexpr int kNameTries = 64;

std::uint64_t RandomNumber() {
  std::uint64_t value = 0;
  if (::getentropy(&value, sizeof value) == 0) return value;  // glibc and emscripten both
  // No entropy source: the clock and the process still make a name of this run.
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<std::uint64_t>(ticks) * 0x9E3779B97F4A7C15ULL ^
         static_cast<std::uint64_t>(::getpid());
}

// ".quizdrill-0123456789abcdef.tmp" beside the target: hidden, never a name the program itself
// uses, and of one short length whatever the target is called, so that any name the folder can
// hold can be written.
std::string TempPathFor(std::string_view target_path) {
  char name[40];
  std::snprintf(name, sizeof name, ".quizdrill-%016llx.tmp",
                static_cast<unsigned long long>(RandomNumber()));
  return FolderOf(target_path) + "/" + name;
}

int CloseKeepingError(int fd) {
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

// Renames without replacing: 0, or an errno value (EEXIST when the name is taken).
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE  // not in the browser's C library
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A file system without that rename: a hard link claims the name just as safely.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  // (EMLINK: the browser's file system has no links; a new file cannot have too many.)
  if (errno != EPERM && errno != ENOTSUP && errno != EMLINK) return errno;
  // Nor links (a FAT stick): look first, then rename.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// The temporary files held now, for a signal handler to remove: a few fixed slots, each
// filled before it is marked in use and given up before its path changes, so that the handler
// reads only whole paths and calls nothing but unlink. A file beyond the slots is not listed.
struct HeldSlot {
  std::atomic<bool> in_use{false};
  char path[PATH_MAX] = {};
};
constexpr int kHeldSlots = 16;
HeldSlot g_held[kHeldSlots];

void ListHeld(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  for (HeldSlot& slot : g_held) {
    if (slot.in_use.load(std::memory_order_acquire)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.in_use.store(true, std::memory_order_release);
    return;
  }
}

void UnlistHeld(const std::string& path) {
  for (HeldSlot& slot : g_held) {
    if (slot.in_use.load(std::memory_order_acquire) && path == slot.path) {
      slot.in_use.store(false, std::memory_order_release);
      return;
    }
  }
}

void RemoveHeldAndEnd(int signal_number) {
  for (HeldSlot& slot : g_held) {
    if (slot.in_use.load(std::memory_order_acquire)) ::unlink(slot.path);
  }
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

}  // namespace

void RemoveTemporaryFilesOnSignals() {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction action {};
    if (::sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) {
      continue;  // started with nohup, or in the background of a shell: stays ignored
    }
    action = {};
    action.sa_handler = RemoveHeldAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
}

std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

int SyncFolderOf(std::string_view path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // Some file systems cannot sync a folder; the rename itself has been done.
  return error == EINVAL || error == ENOTSUP ? 0 : error;
}

SafeFile::~SafeFile() { Discard(); }

SafeFile::SafeFile(SafeFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      temp_path_(std::exchange(other.temp_path_, {})),
      target_path_(std::move(other.target_path_)) {}

SafeFile& SafeFile::operator=(SafeFile&& other) noexcept {
  if (this != &other) {
    Discard();
    fd_ = std::exchange(other.fd_, -1);
    temp_path_ = std::exchange(other.temp_path_, {});
    target_path_ = std::move(other.target_path_);
  }
  return *this;
}

int SafeFile::Create(std::string_view target_path, unsigned mode) {
  Discard();
  if (target_path.empty() || target_path.back() == '/') return EISDIR;
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::string temp = TempPathFor(target_path);
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          static_cast<mode_t>(mode));
    if (fd >= 0) {
      fd_ = fd;
      temp_path_ = std::move(temp);
      target_path_ = std::string(target_path);
      ListHeld(temp_path_);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int SafeFile::Write(std::string_view bytes) {
  if (fd_ < 0) return EBADF;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;  // a device that takes nothing more is full
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

int SafeFile::Sync() {
  if (temp_path_.empty()) return EBADF;
  if (fd_ < 0) return 0;
  if (::fsync(fd_) != 0) {
    const int error = errno;
    Discard();
    return error;
  }
  const int close_error = CloseKeepingError(std::exchange(fd_, -1));
  if (close_error != 0) Discard();
  return close_error;
}

int SafeFile::Commit() {
  if (int error = Sync()) return error;
  if (::rename(temp_path_.c_str(), target_path_.c_str()) != 0) {
    const int error = errno;
    Discard();
    return error;
  }
  UnlistHeld(temp_path_);
  temp_path_.clear();
  return SyncFolderOf(target_path_);
}

int SafeFile::CommitAsNew(std::string_view path) {
  if (int error = Sync()) return error;
  std::string new_path(path);
  if (int error = RenameNoReplace(temp_path_, new_path)) {
    if (error != EEXIST) Discard();
    return error;
  }
  UnlistHeld(temp_path_);
  temp_path_.clear();
  target_path_ = std::move(new_path);
  SyncFolderOf(target_path_);  // not reported (see the header)
  return 0;
}

void SafeFile::Discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temp_path_.empty()) {
    ::unlink(temp_path_.c_str());
    UnlistHeld(temp_path_);
  }
  temp_path_.clear();
}

}  // namespace qd
