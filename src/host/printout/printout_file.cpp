/*
 * Writes a printout to a temporary SafeFile and gives it its final name as the last step.
 * PlaceNewPrintout tries numbered names until one is free, while ReplaceWithPrintout takes one
 * path and first asks ReplaceRefusal whether what is there may go. Both ask the StepCheck about
 * Create, Write, Sync and Place in that order, and return either a path or an error text. Early
 * returns do no clean-up of their own; that is left to SafeFile.
 */
#include "host/printout/printout_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/safe_file.h"
#include "host/printout/printout_names.h"

namespace qd::printout {
namespace {

constexpr int kMaxNameTries = 9999;
constexpr char kPdfStart[] = "%PDF-";
constexpr size_t kChunkBytes = 64 * 1024;
// What WriteInChunks returns when the check, not the disk, stopped a write.
constexpr int kRefused = -1;

std::string Reason(const std::string& what, int error_number) {
  return what + ": " + std::strerror(error_number);
}

// An empty StepCheck, the default argument, lets the step run.
int Check(const StepCheck& check, FileStep step) { return check ? check(step) : 0; }

// Writes `bytes` a chunk at a time, asking `check` before each chunk: 0, kRefused, or the
// write's errno value.
int WriteInChunks(SafeFile& file, std::string_view bytes, const StepCheck& check) {
  // 150,000 bytes go out as 65,536, 65,536 and 18,928, with the check asked three times. Empty
  // input asks nothing and succeeds.
  while (!bytes.empty()) {
    const std::string_view chunk = bytes.substr(0, kChunkBytes);
    bytes.remove_prefix(chunk.size());
    if (Check(check, FileStep::Write)) return kRefused;
    if (int error = file.Write(chunk); error != 0) return error;
  }
  return 0;
}

// Creates the temporary file in `folder`, named after the printout's first name, and writes and
// syncs `bytes`; "" or what failed.
std::string WriteTemp(SafeFile& file, const std::string& folder, const std::string& stem,
                      std::string_view bytes, const StepCheck& check) {
  const std::string cannot_create = "cannot create a file in " + folder;
  if (Check(check, FileStep::Create)) return cannot_create;
  if (int error = file.Create(folder + "/" + CandidateName(stem, 1)); error != 0) {
    return error == EEXIST ? cannot_create + ": every temporary name is taken"
                           : Reason(cannot_create, error);
  }
  if (int error = WriteInChunks(file, bytes, check); error != 0) {
    // kRefused is no errno value, so it must not reach strerror.
    return error == kRefused ? "cannot write " + file.temp_path()
                             : Reason("cannot write the printout", error);
  }
  const std::string cannot_sync = "cannot save the printout to disk";
  if (Check(check, FileStep::Sync)) return cannot_sync;
  // Done before the file gets its final name, so that a crash cannot leave that name on bytes that
  // never reached the disk.
  if (int error = file.Sync(); error != 0) return Reason(cannot_sync, error);
  return {};
}

}  // namespace

std::string FolderRefusal(const std::string& folder) {
  struct stat st {};
  // lstat looks at the link itself, where stat would follow it. A folder that does not exist yet
  // passes, as PlaceNewPrintout makes it afterwards.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
  return folder + " is a link, and printouts are not written through one; " +
         "remove the link, or print elsewhere with --folder DIR (or --out FILE.pdf)";
}

PlacedFile PlaceNewPrintout(const std::string& folder, const std::string& stem,
                            std::string_view bytes, const StepCheck& check) {
  if (std::string refusal = FolderRefusal(folder); !refusal.empty()) return {{}, refusal};
  // EEXIST also comes back when something other than a folder has the name; creating the temporary
  // file is then the step that fails.
  if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    return {{}, Reason("cannot make the folder " + folder, errno)};
  }
  SafeFile file;
  if (std::string error = WriteTemp(file, folder, stem, bytes, check); !error.empty()) {
    return {{}, error};
  }
  if (Check(check, FileStep::Place)) return {{}, "cannot name the printout in " + folder};
  for (int n = 1; n <= kMaxNameTries; ++n) {
    std::string path = folder + "/" + CandidateName(stem, n);
    // The commit itself tests whether the name is free; looking first would leave a gap in which
    // another program could take it. With "S.pdf" and "S (2).pdf" present, n = 3 succeeds, and the
    // bytes are still written only once.
    const int error = file.CommitAsNew(path);
    if (error == EEXIST) continue;
    if (error != 0) return {{}, Reason("cannot name the printout " + path, error)};
    return {path, {}};
  }
  return {{}, "every name for " + stem + " is taken in " + folder};
}

std::string ReplaceRefusal(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    return errno == ENOENT ? std::string() : Reason("cannot write " + path, errno);
  }
  const std::string kept = "; it is left as it is";
  if (S_ISLNK(st.st_mode)) return path + " is a link" + kept;
  if (!S_ISREG(st.st_mode)) return path + " is not a plain file" + kept;
  // Should the path change after lstat, O_NOFOLLOW makes the open fail on a link and O_NONBLOCK
  // keeps it from hanging on a FIFO.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // sizeof counts the terminating zero, hence the - 1: five bytes are compared. A shorter or
  // unreadable file counts as no PDF.
  char start[sizeof kPdfStart - 1] = {};
  const bool is_pdf = fd >= 0 && ::read(fd, start, sizeof start) == sizeof start &&
                      std::string_view(start, sizeof start) == kPdfStart;
  if (fd >= 0) ::close(fd);
  if (!is_pdf) return path + " is not a PDF (it does not start with " + kPdfStart + ")" + kept;
  // Needs its own test, because a rename asks for write permission on the folder, not on the file
  // it replaces.
  if (::access(path.c_str(), W_OK) != 0) return path + " is write-protected" + kept;
  return {};
}

PlacedFile ReplaceWithPrintout(const std::string& path, std::string_view bytes,
                               const StepCheck& check) {
  if (std::string refusal = ReplaceRefusal(path); !refusal.empty()) return {{}, refusal};
  struct stat st {};
  const bool replacing = ::lstat(path.c_str(), &st) == 0;
  // The steps are asked the same way as for a new printout.
  SafeFile file;
  if (Check(check, FileStep::Create)) return {{}, "cannot write " + path};
  if (int error = file.Create(path); error != 0) return {{}, Reason("cannot write " + path, error)};
  if (int error = WriteInChunks(file, bytes, check); error != 0) {
    return {{}, error == kRefused ? "cannot write " + path : Reason("cannot write " + path, error)};
  }
  if (Check(check, FileStep::Sync) || Check(check, FileStep::Place)) {
    return {{}, "cannot write " + path};
  }
  // Where nothing was, nothing made meanwhile is replaced either.
  const int error = replacing ? file.Commit() : file.CommitAsNew(path);
  if (error == EEXIST)
    return {{}, path + " was made by someone else meanwhile; it is left as it is"};
  if (error != 0) return {{}, Reason("cannot write " + path, error)};
  return {path, {}};
}

}  // namespace qd::printout
