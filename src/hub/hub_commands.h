// The commands of quizdrill-hub: serve, teacher add/passwd/list/remove, backup, export. Each
// opens the store that --folder and --database name, so that a teacher added by one command is
// the one that `serve` lets in.
#pragma once

#include <iostream>
#include <string>
#include <vector>

namespace qd::hub {

inline constexpr int kHubOk = 0;
inline constexpr int kHubFailed = 1;  // the command could not do its work (said on stderr)
inline constexpr int kHubUsage = 2;   // a bad command line (one line on stderr)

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
