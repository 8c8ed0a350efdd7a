// A file that replaces another one whole or not at all, and never writes through a link.
//
// The new content goes to a temporary file made beside the target under a name of its own
// (created exclusively, never following a symbolic link, so a link or a stale file of any name
// in the folder is never written to), every write is checked, and only a commit puts the file in
// place: it is pushed to the disk, renamed over the target in one step (a link of the target's
// name is replaced, not followed) and the folder entry is pushed to the disk too. A file that is
// not committed is removed, so a failure on the way leaves the target as it was.
//
// A file that must not replace anything (a new printout, where another copy of the program may
// have just made one of the same name) is committed with CommitAsNew instead, which takes a name
// only while nothing has it and says when it is taken, so that the caller can try another.
//
// Errors are errno values (0 for success), for the caller to turn into its own error numbers.
#pragma once

#include <string>
#include <string_view>

namespace qd {

class SafeFile {
 public:
  SafeFile() = default;
  ~SafeFile();  // discards a file that was not committed
  SafeFile(SafeFile&& other) noexcept;
  SafeFile& operator=(SafeFile&& other) noexcept;
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // Creates the empty temporary file for `target_path` (a path to a file; its folder must exist)
  // with the permissions `mode` less the umask. 0 or an errno value; a file this object held
  // before is discarded first.
  int Create(std::string_view target_path, unsigned mode = 0666);
  bool IsOpen() const { return fd_ >= 0; }
  // Whether a temporary file is held (open, or synced and waiting for a commit).
  bool IsHeld() const { return !temp_path_.empty(); }
  // The temporary file's descriptor, open for writing (and reading), for callers that write
  // through their own stream; -1 when nothing is open. Closing it is the object's business.
  int fd() const { return fd_; }
  const std::string& temp_path() const { return temp_path_; }
  const std::string& target_path() const { return target_path_; }

  // Writes all of `bytes` at the current position, going on after short writes and signals.
  // 0 or an errno value (ENOSPC on a full disk); the file stays open either way.
  int Write(std::string_view bytes);
  // fsync and close: the whole content is on the disk under temp_path(), and the file takes no
  // more writes (IsOpen() is false) but is still held until a commit or Discard. 0 (also when
  // already done) or an errno value; on failure the temporary file is removed. The commits do
  // this themselves; a caller calls it to tell a failed sync from a failed commit.
  int Sync();
  // Sync, rename over the target, fsync the folder. 0 or an errno value; on failure the
  // temporary file is removed and the target is unchanged (or, if only the folder's fsync
  // failed, already replaced).
  int Commit();
  // Sync, then give the file the name `path` (in the target's folder) only if no entry has it,
  // not even a link, which is neither replaced nor followed; fsync the folder. 0 once the file is
  // there (target_path() is then `path`). EEXIST when the name is taken: the temporary file is
  // kept, synced, for another name to be tried. Any other errno value removes it. A folder fsync
  // failing after the rename is not reported: unlike a replacement, a repeat would make a second
  // file.
  int CommitAsNew(std::string_view path);
  // Closes and removes the temporary file; the target is untouched.
  void Discard();

 private:
  int fd_ = -1;
  std::string temp_path_;
  std::string target_path_;
};

// Makes SIGTERM, SIGINT and SIGHUP remove every temporary file a SafeFile holds before the
// program ends as the signal ends it, so that a run stopped while it writes leaves nothing
// half-made beside its files. For a front end without handlers of its own (headless, a class
// set); a signal that was ignored when the program started (nohup) stays ignored.
void RemoveTemporaryFilesOnSignals();

// The folder part of `path` ("." for a bare name), as a path that can be opened.
std::string FolderOf(std::string_view path);
// Pushes the entries of the folder holding `path` to the disk (after a rename or unlink there).
// 0 or an errno value.
int SyncFolderOf(std::string_view path);

}  // namespace qd
