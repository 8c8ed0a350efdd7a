// The commands of quizdrill-hub: serve, teacher add/passwd/list/remove, backup, export. Each
// opens the store that --folder and --database name, so that a teacher added by one command is
// the one that `serve` lets in.
#pragma once

#include <iostream>
#include <string>
#include <vector>

#include "host/exit_status.h"

namespace qd::hub {

// The program's exit statuses (host/exit_status.h): 0, 1 when the command could not do its
// work (said on standard error), 2 on a bad command line (one line).
inline constexpr int kHubOk = kExitOk;
inline constexpr int kHubFailed = kExitFailed;
inline constexpr int kHubUsage = kExitUsage;

struct HubStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// Runs the command line `args` (after the program's name); `program_path` finds the browser
// build. The exit status.
int RunHub(const std::vector<std::string>& args, const std::string& program_path,
           HubStreams streams);

}  // namespace qd::hub
