/*
 * Settles which folder the program works in, enters it and brings the shipped files there up to
 * date. ApplyFolderOption records the choice; EnterWorkingFolder then makes the folder if missing,
 * changes into it, reads back its path, tests that it can be written and copies. Failing to enter
 * it or to tell its path is fatal, while an unwritable folder or a failed copy gives a warning.
 * The current folder belongs to the whole process, so relative paths have to go through
 * KeepPathFromHere before the change.
 */
#include "host/working_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "host/shipped/shipped_files.h"

namespace qd {
namespace fs = std::filesystem;
namespace {

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// An empty path means staying in the current folder. ApplyFolderOption refuses an empty --folder
// value, which would otherwise read the same way.
fs::path ChosenFolder(const FolderChoice& choice) {
  switch (choice.kind) {
    case FolderChoice::Kind::Given:
      return choice.dir;
    case FolderChoice::Kind::User:
      return UserFolder();
    case FolderChoice::Kind::Current:
      break;
  }
  return {};
}

// What stands at `folder` that cannot be made a folder: a link that leads nowhere, or a file.
// "" when nothing is in the way.
std::string InTheWay(const fs::path& folder) {
  std::error_code ec;
  // symlink_status looks at the link itself while exists follows it, so a link to a missing target
  // is a symlink that does not exist. A link to a real folder passes.
  const fs::file_status own = fs::symlink_status(folder, ec);
  if (fs::is_symlink(own) && !fs::exists(folder, ec)) {
    return "it is a link to " + Quoted(fs::read_symlink(folder, ec)) + ", which does not exist";
  }
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) return "it is a file, not a folder";
  return {};
}

// Makes `folder` when missing and enters it; a message when that fails.
std::string Enter(const fs::path& folder) {
  if (std::string why = InTheWay(folder); !why.empty()) {
    return "cannot work in the folder " + Quoted(folder) + ": " + why +
           "; choose another with --folder DIR";
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
  // chdir reports through errno, which is moved into `ec` so that both steps share the message
  // below. It is not tried when the folder could not be made.
  if (!ec && ::chdir(folder.c_str()) != 0) ec.assign(errno, std::generic_category());
  if (!ec) return {};
  return "cannot work in the folder " + Quoted(folder) + " (" + ec.message() +
         "); choose another with --folder DIR";
}

// A file with the same time or a newer one is left alone, so a copy changed in the folder since
// survives until a newer one is shipped. If the shipped file's time cannot be read the present
// copy stays; if the present copy's time cannot be read it is replaced.
bool NeedsCopy(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::exists(to, ec)) return true;
  fs::file_time_type installed = fs::last_write_time(from, ec);
  if (ec) return false;
  fs::file_time_type present = fs::last_write_time(to, ec);
  return ec || installed > present;
}

// The copy is written under a name of this process's own, so that two copies of the program
// starting in one folder at once never write into one file.
// Copies `from` into a new file `part`, made exclusively: a link or anything else already there
// under that name (someone else may write to the folder) is never written through.
void CopyInto(const fs::path& from, const fs::path& part, std::error_code& ec) {
  std::ifstream in(from, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that could not be opened leaves the stream failed without end of file, and is reported
  // before any part file is made.
  if (!in && !in.eof()) ec.assign(EIO, std::generic_category());
  if (ec) return;
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return ec.assign(errno, std::generic_category());
  // write may take fewer bytes than asked, so each round goes on from `done`; a call interrupted
  // by a signal is simply repeated.
  for (size_t done = 0; done < bytes.size() && !ec;) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written > 0) done += static_cast<size_t>(written);
    if (written < 0 && errno != EINTR) ec.assign(errno, std::generic_category());
  }
  // The data is forced out before CopyOne renames the file, so the final name does not come to
  // stand for bytes still unwritten.
  if (!ec && ::fsync(fd) != 0) ec.assign(errno, std::generic_category());
  // Closed after an error too, to free the descriptor, but an earlier error is the one kept.
  if (::close(fd) != 0 && !ec) ec.assign(errno, std::generic_category());
}

// The part file lies beside its target, as in NAME.4711.part for process 4711, so the rename stays
// on one file system and replaces the old file in one step.
std::string CopyOne(const fs::path& from, const fs::path& to) {
  fs::path part = to;
  part += "." + std::to_string(::getpid()) + ".part";
  std::error_code ec;
  CopyInto(from, part, ec);
  if (!ec) fs::last_write_time(part, fs::last_write_time(from, ec), ec);
  if (!ec) fs::rename(part, to, ec);
  if (!ec) return {};
  // The clean-up has an error code of its own, so the message still gives the reason the copy
  // failed.
  std::error_code ignored;
  fs::remove(part, ignored);
  return "cannot copy " + from.string() + " to " + Quoted(to.parent_path()) + " (" + ec.message() +
         ")";
}

// A message when a shipped file is neither in the folder nor found to copy in.
std::string MissingShippedFiles(const fs::path& folder) {
  std::error_code ec;
  // Stops at the first missing name, so the message names one file even when more are missing.
  for (std::string_view name : kShippedFileNames) {
    if (!fs::exists(folder / name, ec)) {
      return "the help file and printer database that come with quizdrill were not found "
             "beside the program, and " +
             Quoted(folder) + " has no " + std::string(name) +
             ": the help and the printer list will say FILE NOT FOUND";
    }
  }
  return {};
}

}  // namespace

bool ApplyFolderOption(const GivenOption& given, FolderChoice& choice, std::string& error) {
  const std::string_view name = given.row->name;
  // The result says whether the option was one of these two, not whether it was accepted: a bad
  // one also returns true, with `error` set and `choice` unchanged.
  if (name != "--folder" && name != "--user-folder") return false;
  if (choice.chosen) {
    error = "give --folder or --user-folder, once";
  } else if (name == "--user-folder") {
    choice = {FolderChoice::Kind::User, {}, true};
  } else if (given.value.empty()) {
    error = "--folder wants a folder name";
  } else {
    choice = {FolderChoice::Kind::Given, given.value, true};
  }
  return true;
}

fs::path UserFolder() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to the user's password record, then to the root folder.
  if (!home || !*home) {
    const passwd* user = ::getpwuid(::getuid());
    home = user && user->pw_dir ? user->pw_dir : "/";
  }
  return fs::path(home) / "QuizDrill";
}

void KeepPathFromHere(std::string& path) {
  std::error_code ec;
  // Resolved against the folder current at the call: in /tmp, "a.txt" becomes /tmp/a.txt. An empty
  // path stays empty.
  if (!path.empty()) path = fs::absolute(path, ec).string();
}

FolderStart EnterWorkingFolder(const FolderChoice& choice) {
  return EnterWorkingFolder(choice, ShippedFolderFor(ExecutablePath()));
}

std::string UnwritableFolderMessage(const fs::path& folder) {
  // Creating a file in a folder takes search permission as well as write permission.
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return {};
  return "the folder " + Quoted(folder) + " cannot be written (" + std::strerror(errno) +
         "): setups, page headers and printouts cannot be saved there. Make it writable, or "
         "start quizdrill with --folder DIR, a folder of your own";
}

std::vector<std::string> CopyShippedFiles(const fs::path& shipped, const fs::path& folder) {
  std::vector<std::string> failures;
  std::error_code ec;
  for (std::string_view name : kShippedFileNames) {
    fs::path from = shipped / name;
    // A file not shipped is passed over without a message, and one failed copy does not stop the
    // rest.
    if (!fs::is_regular_file(from, ec) || !NeedsCopy(from, folder / name)) continue;
    if (std::string failure = CopyOne(from, folder / name); !failure.empty()) {
      failures.push_back(failure);
    }
  }
  return failures;
}

FolderStart EnterWorkingFolder(const FolderChoice& choice, const fs::path& shipped) {
  FolderStart start;
  if (fs::path chosen = ChosenFolder(choice); !chosen.empty()) start.fatal = Enter(chosen);
  if (!start.ok()) return start;
  std::error_code ec;
  // Read back after entering, so the path is absolute and also known when no folder was chosen.
  start.folder = fs::current_path(ec);
  if (ec) {
    start.fatal = "cannot tell the current folder (" + ec.message() + ")";
    return start;
  }
  // An unwritable folder gives this one warning, and no copy is tried.
  if (std::string unwritable = UnwritableFolderMessage(start.folder); !unwritable.empty()) {
    start.warnings.push_back(unwritable);
  } else if (!shipped.empty()) {
    start.warnings = CopyShippedFiles(shipped, start.folder);
  }
  if (shipped.empty()) start.shipped_missing = MissingShippedFiles(start.folder);
  return start;
}

bool EnterFolderSaying(const FolderChoice& choice, std::ostream& err) {
  const FolderStart folder = EnterWorkingFolder(choice);
  for (const std::string& warning : folder.warnings) err << "quizdrill: " << warning << "\n";
  if (!folder.ok()) err << "quizdrill: " << folder.fatal << "\n";
  return folder.ok();
}

}  // namespace qd
