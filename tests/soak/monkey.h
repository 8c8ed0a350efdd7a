// The monkey soak: the whole program driven by seeded random keys across every screen, with the
// program's files checked as it goes. Used by a short test and by the long quizdrill_soak run.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace qd::test {

struct SoakResult {
  long keys = 0;          // key strings handed to the program
  long program_runs = 0;  // the program ended (Esc, Y on the main screen) and was started again
  double seconds = 0;     // real time taken
  std::string failure;    // "" when the program stayed alive and its files stayed whole
  // The key-help lines (row 25) and prompts (rows 2 and 24) seen at the checks: which screens
  // the keys reached.
  std::set<std::string> screens_seen;
};

// Types `keys` random keys (seeded by `seed`) into the program, running in a fresh temporary
// directory with the shipped help file and printer database, and checks the program's files
// after every `check_every` keys. A hang (no key taken for `hang_seconds` of real time) aborts.
SoakResult RunMonkeySoak(uint32_t seed, long keys, long check_every, double hang_seconds = 60);

}  // namespace qd::test
