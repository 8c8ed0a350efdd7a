// Rewriting a whole text file of the printing screens so that a failure on the way never leaves
// it cut short: the lines go to a temporary file, which is pushed to the disk and then renamed
// over the old file in one step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qd {

struct Context;

// Replaces `name` with `lines`, each ended by CR LF, written first to `temp_name`. Every file
// step is a guarded step of the print group under the profile in force. False when a step was
// given up: `name` then still holds its old content (`temp_name` may be left behind). The files
// are locked (Disk::Lock) for the whole replacement; a caller that read the file first holds
// the lock from before its read.
bool ReplaceTextFile(Context& ctx, std::string_view name, std::string_view temp_name,
                     const std::vector<std::string>& lines);

}  // namespace qd
