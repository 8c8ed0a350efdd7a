// The lock two copies of the program in one folder take turns with (Disk::Lock).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "console/device_errors.h"
#include "console/disk.h"

namespace qd {
namespace {

// The waits between tries while another copy saves: short at first (a save takes milliseconds),
// never so short that the wait spins.
constexpr std::chrono::milliseconds kFirstWait{1};
constexpr std::chrono::milliseconds kLongestWait{4};

// The lock file, made when missing, never through a link; read access is enough for flock, so
// a lock file another user made in a shared folder serves too. -1 when there is none to have.
int OpenLockFile() {
  const int fd =
      ::open(Disk::kLockFileName, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Tries until the lock is had or `patience` has passed; false on the timeout.
bool AwaitLock(int fd, std::chrono::milliseconds patience) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  std::chrono::milliseconds wait = kFirstWait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return true;  // no locks here: go on unlocked
    const auto now = std::chrono::steady_clock::now();
    if (now >= give_up) return false;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(wait, give_up - now));
    wait = std::min(wait * 2, kLongestWait);
  }
}

}  // namespace

int Disk::Lock(DiskLock& lock) {
  lock.Release();
  if (lock_depth_ == 0) {
    const int fd = OpenLockFile();
    if (fd >= 0 && !AwaitLock(fd, lock_patience)) {
      ::close(fd);
      return device_error::kDiskNotReady;
    }
    lock_fd_ = fd;
  }
  ++lock_depth_;
  lock.disk_ = this;
  return 0;
}

void Disk::Unlock() {
  if (lock_depth_ == 0 || --lock_depth_ > 0) return;
  if (lock_fd_ >= 0) ::close(lock_fd_);  // closing the file lets the lock go
  lock_fd_ = -1;
}

Disk::~Disk() {
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

void DiskLock::Release() {
  if (disk_ != nullptr) disk_->Unlock();
  disk_ = nullptr;
}

}  // namespace qd
