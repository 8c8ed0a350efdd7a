// The prologue every command runs before its work: usage errors, --help, --version, a command
// that cannot start, and every kind of failure of the work caught and said in one line.
#include "host/front_end_prologue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/exit_status.h"

namespace qd {
namespace {

struct PrologueCase {
  const char* what;
  std::string usage_error;   // what the parse refuses; empty: a good command line
  Asked asked = Asked::Run;  // what the command line asks for
  bool ready = true;         // whether the command can start
  int thrown = 0;            // 0 the work returns 7, 1 it cannot run, 2 a std::exception, 3 any
  int status;
  std::string out, err;
  bool ran;
};

TEST(FrontEndPrologue, AnswersTheCommandLineAndSaysEveryFailureOfTheWorkInOneLine) {
  const std::vector<PrologueCase> cases = {
      {"a run", "", Asked::Run, true, 0, 7, "", "", true},
      {"a usage error", "--x wants y", Asked::Run, true, 0, kExitUsage, "", "hub: --x wants y\n",
       false},
      {"--help", "", Asked::Help, true, 0, kExitOk, "usage: hub\n", "", false},
      {"--version", "", Asked::Version, true, 0, kExitOk, "hub 9.9\n", "", false},
      {"not ready", "", Asked::Run, false, 0, kExitFailed, "", "", false},
      {"cannot run", "", Asked::Run, true, 1, kExitFailed, "", "hub: cannot open a window\n", true},
      {"a std::exception", "", Asked::Run, true, 2, kExitFailed, "",
       "hub: internal failure: vector\n", true},
      {"anything else thrown", "", Asked::Run, true, 3, kExitFailed, "", "hub: internal failure\n",
       true},
  };
  for (const PrologueCase& c : cases) {
    bool ran = false;
    FrontEndSteps steps;
    steps.name = "hub";
    steps.parse = [&c](std::string& error) {
      error = c.usage_error;
      return c.asked;
    };
    steps.help = [] { return std::string("usage: hub\n"); };
    steps.version = [] { return std::string("hub 9.9"); };
    steps.prepare = [&c] { return c.ready; };
    steps.run = [&]() -> int {
      ran = true;
      if (c.thrown == 1) throw CannotRun("cannot open a window");
      if (c.thrown == 2) throw std::length_error("vector");
      if (c.thrown == 3) throw 42;
      return 7;
    };
    std::ostringstream out, err;
    EXPECT_EQ(RunFrontEnd(steps, out, err), c.status) << c.what;
    EXPECT_EQ(out.str(), c.out) << c.what;
    EXPECT_EQ(err.str(), c.err) << c.what;
    EXPECT_EQ(ran, c.ran) << c.what;
  }
}

}  // namespace
}  // namespace qd
