// Putting a finished printout on disk so that nothing half-made is ever left, through SafeFile
// (console/safe_file.h): the bytes go to a temporary file created exclusively (never through a
// link) in the same folder, every write is checked, the file is synced, renamed into place and
// the folder synced. Any failure removes the temporary file; the printout's name appears only
// when its file is whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qd::printout {

// The steps of writing a printout, each of which a test can make fail.
enum class FileStep { Create, Write, Sync, Place };
// Asked before each step: 0 lets it run, anything else is the device error it fails with.
using StepCheck = std::function<int(FileStep)>;

struct PlacedFile {
  std::string path;   // where the file now is (empty on failure)
  std::string error;  // what went wrong, for a person (empty on success)
  bool ok() const { return error.empty(); }
};

// Why no printout may be written into `folder`: it is a link (which would take printouts
// wherever it leads, as the program takes no other link in its folder). "" otherwise.
std::string FolderRefusal(const std::string& folder);

// Writes `bytes` as a new file in `folder` (made when missing) named `stem`.pdf, or `stem` (2).pdf
// and so on when a name is taken; an existing file is never replaced, and nothing is written
// into a folder that is a link (FolderRefusal).
PlacedFile PlaceNewPrintout(const std::string& folder, const std::string& stem,
                            std::string_view bytes, const StepCheck& check = {});

// Writes `bytes` as the file `path` (a file the user named: --out), where nothing is yet or over
// a PDF: only a plain file that starts with "%PDF-" and that the user may write is replaced.
// Anything else there (a record of results, a link, a FIFO, a device, a write-protected file) is
// left as it is, and the error names it. A new printout does not use this, as it must never
// replace a file of the same name that another copy of the program just made.
PlacedFile ReplaceWithPrintout(const std::string& path, std::string_view bytes,
                               const StepCheck& check = {});

// Why `path` may not be replaced by a printout; "" when it may (see ReplaceWithPrintout).
std::string ReplaceRefusal(const std::string& path);

}  // namespace qd::printout
