// The exit statuses of the program, the same for every front end and command.
#pragma once

namespace qd {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the program could not start or finish its work
inline constexpr int kExitUsage = 2;   // a bad command line, named on standard error

}  // namespace qd
