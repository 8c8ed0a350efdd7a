// Rewriting a whole text file of the printing screens so that a failure on the way never leaves
// it cut short: the lines go to a temporary file of the disk's own (FileMode::Output), which is
// pushed to the disk and then renamed over the old file in one step when it is closed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qd {

struct Context;

// Replaces `name` with `lines`, each ended by CR LF. Every file step is a guarded step of the
// print group under the profile in force. False when a step was given up: `name` then still
// holds its old content, as it does when it is a file the user may not write (70). The files
// are locked (Disk::Lock) for the whole replacement; a caller that read the file first holds
// the lock from before its read.
bool ReplaceTextFile(Context& ctx, std::string_view name, const std::vector<std::string>& lines);

}  // namespace qd
