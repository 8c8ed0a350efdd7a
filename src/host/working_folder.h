// The folder the program keeps its files in, chosen and entered by the front end before the
// program starts: a teacher's one folder ~/QuizDrill for the window and the class set, however
// they are started (menu entry or shell), the current folder for the headless mode (scripts
// and tests); --folder DIR (`--folder .` for the current folder) or --user-folder chooses.
// The program itself only ever uses the current folder.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "host/options_table.h"

namespace qd {

struct FolderChoice {
  enum class Kind { Current, Given, User };
  Kind kind = Kind::Current;  // a front end's own default until the command line chooses
  std::string dir;            // for Kind::Given
  bool chosen = false;        // by --folder or --user-folder, which may come once
};

// Applies --folder or --user-folder to `choice`. Returns false for any other option; sets
// `error` when a folder was chosen already.
bool ApplyFolderOption(const GivenOption& given, FolderChoice& choice, std::string& error);

// What entering the working folder did, for the front end to tell the user.
struct FolderStart {
  std::filesystem::path folder;       // the folder the program works in
  std::string fatal;                  // the folder could not be made or entered: do not start
  std::vector<std::string> warnings;  // the program starts, but the user should know these
  // The shipped files were not found and the folder lacks them: the help and the printer list
  // will say FILE NOT FOUND. The window tells it; a script sees it in its dumps.
  std::string shipped_missing;
  bool ok() const { return fatal.empty(); }
};

// Makes the chosen folder when it is missing (not the current one), makes it the current
// folder, checks that it can be written and copies the shipped files in from `shipped` (empty
// when they were not found).
FolderStart EnterWorkingFolder(const FolderChoice& choice, const std::filesystem::path& shipped);

// The same with the shipped files found beside the running program (host/shipped_files.h).
FolderStart EnterWorkingFolder(const FolderChoice& choice);

// Enters the chosen folder as a command without a window does: each warning and the reason it
// cannot start on its own line of `err` ("quizdrill: ..."). False when the command cannot start.
bool EnterFolderSaying(const FolderChoice& choice, std::ostream& err);

// Makes a path given on the command line absolute, so that it still names the same file once
// the working folder is entered. An empty path stays empty.
void KeepPathFromHere(std::string& path);

// Copies each shipped file from `shipped` into `folder` when it is missing there or the shipped
// one is newer. A copy keeps the shipped file's time, so only a newer one replaces it again; it
// is written beside the old one (NAME.PID.part) and renamed over it, so a failed copy leaves the
// old file.
// Returns one message per file that could not be copied.
std::vector<std::string> CopyShippedFiles(const std::filesystem::path& shipped,
                                          const std::filesystem::path& folder);

// $HOME/QuizDrill, or QuizDrill in the home folder of the user database when HOME is unset.
std::filesystem::path UserFolder();

// Empty when `folder` can be written; otherwise a message naming it and what to do.
std::string UnwritableFolderMessage(const std::filesystem::path& folder);

}  // namespace qd
