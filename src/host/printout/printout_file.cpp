#include "host/printout/printout_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/safe_file.h"
#include "host/printout/printout_names.h"

namespace qd::printout {
namespace {

constexpr int kMaxNameTries = 9999;
constexpr int kMaxTempTries = 100;
constexpr size_t kChunkBytes = 64 * 1024;

std::string Reason(const std::string& what, int error_number) {
  return what + ": " + std::strerror(error_number);
}

int Check(const StepCheck& check, FileStep step) { return check ? check(step) : 0; }

// The temporary file of one printout, removed again unless it was placed.
class TempFile {
 public:
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  std::string Create(const std::string& folder, const StepCheck& check) {
    static std::atomic<unsigned> counter{0};
    if (Check(check, FileStep::Create)) return "cannot create a file in " + folder;
    for (int attempt = 0; attempt < kMaxTempTries; ++attempt) {
      std::string name = folder + "/.quizdrill-" + std::to_string(::getpid()) + "-" +
                         std::to_string(counter++) + ".part";
      fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd_ >= 0) {
        path_ = std::move(name);
        return {};
      }
      if (errno != EEXIST) return Reason("cannot create a file in " + folder, errno);
    }
    return "cannot create a file in " + folder + ": every temporary name is taken";
  }
  std::string WriteAll(std::string_view bytes, const StepCheck& check) {
    while (!bytes.empty()) {
      if (Check(check, FileStep::Write)) return "cannot write " + path_;
      const ssize_t n = ::write(fd_, bytes.data(), std::min(bytes.size(), kChunkBytes));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Reason("cannot write the printout", n < 0 ? errno : ENOSPC);
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return {};
  }
  std::string SyncAndClose(const StepCheck& check) {
    if (Check(check, FileStep::Sync)) return "cannot save the printout to disk";
    if (::fsync(fd_) != 0) return Reason("cannot save the printout to disk", errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Reason("cannot save the printout to disk", errno);
    return {};
  }
  const std::string& path() const { return path_; }
  void Placed() { path_.clear(); }

 private:
  int fd_ = -1;
  std::string path_;
};

// Renames without replacing: 0, or errno (EEXIST when the name is taken).
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without that rename: a hard link claims the name just as safely.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno != EPERM && errno != ENOTSUP) return errno;
  // Nor links (a FAT stick): look first, then rename.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the file itself is already safe; a folder that cannot sync is not an error
  ::close(fd);
}

// Creates the temporary file in `folder` and writes and syncs `bytes`; "" or what failed.
std::string WriteTemp(TempFile& temp, const std::string& folder, std::string_view bytes,
                      const StepCheck& check) {
  std::string error = temp.Create(folder, check);
  if (error.empty()) error = temp.WriteAll(bytes, check);
  if (error.empty()) error = temp.SyncAndClose(check);
  return error;
}

}  // namespace

PlacedFile PlaceNewPrintout(const std::string& folder, const std::string& stem,
                            std::string_view bytes, const StepCheck& check) {
  if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    return {{}, Reason("cannot make the folder " + folder, errno)};
  }
  TempFile temp;
  if (std::string error = WriteTemp(temp, folder, bytes, check); !error.empty()) {
    return {{}, error};
  }
  if (Check(check, FileStep::Place)) return {{}, "cannot name the printout in " + folder};
  for (int n = 1; n <= kMaxNameTries; ++n) {
    std::string path = folder + "/" + CandidateName(stem, n);
    const int error = RenameNoReplace(temp.path(), path);
    if (error == EEXIST) continue;
    if (error != 0) return {{}, Reason("cannot name the printout " + path, error)};
    temp.Placed();
    SyncFolder(folder);
    return {path, {}};
  }
  return {{}, "every name for " + stem + " is taken in " + folder};
}

PlacedFile ReplaceWithPrintout(const std::string& path, std::string_view bytes,
                               const StepCheck& check) {
  // Replacing is what SafeFile does; the steps are asked the same way as for a new printout.
  SafeFile file;
  if (Check(check, FileStep::Create)) return {{}, "cannot write " + path};
  if (int error = file.Create(path); error != 0) return {{}, Reason("cannot write " + path, error)};
  for (std::string_view rest = bytes; !rest.empty();) {
    const std::string_view chunk = rest.substr(0, kChunkBytes);
    rest.remove_prefix(chunk.size());
    if (Check(check, FileStep::Write)) return {{}, "cannot write " + path};
    if (int error = file.Write(chunk); error != 0) {
      return {{}, Reason("cannot write " + path, error)};
    }
  }
  if (Check(check, FileStep::Sync) || Check(check, FileStep::Place)) {
    return {{}, "cannot write " + path};
  }
  if (int error = file.Commit(); error != 0) return {{}, Reason("cannot write " + path, error)};
  return {path, {}};
}

}  // namespace qd::printout
