// The headless front end as a whole: options, script, host, the program, the final dumps.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qd {

// Runs `quizdrill --headless ...` in the current directory. `args` are the command-line
// arguments after the program name ("--headless" among them). Returns the exit code: 0, 1 on
// an internal failure, 2 on a usage error; messages (one line each) go to `err`.
int RunHeadless(const std::vector<std::string>& args, std::ostream& err);
int RunHeadless(const std::vector<std::string>& args);

}  // namespace qd
