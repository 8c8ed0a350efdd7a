// quizdrill_soak [KEYS [SEED]]: the long monkey soak (default 1,000,000 keys, seed 1), with the
// files checked every 1,000 keys; prints keys per second. Exit 1 on a failure.
#include <cstdio>
#include <cstdlib>

#include "soak/monkey.h"

int main(int argc, char** argv) {
  long keys = argc > 1 ? std::atol(argv[1]) : 1000000;
  unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1u;
  qd::test::SoakResult r = qd::test::RunMonkeySoak(seed, keys, 1000);
  std::printf("%ld keys in %.1f s: %.0f keys/s, program started %ld times more, seed %u\n", r.keys,
              r.seconds, r.seconds > 0 ? r.keys / r.seconds : 0.0, r.program_runs, seed);
  std::printf("%zu different prompt and key-help lines seen at the checks\n",
              r.screens_seen.size());
  if (std::getenv("QD_SOAK_SCREENS")) {
    for (const auto& line : r.screens_seen) std::printf("  %s\n", line.c_str());
  }
  if (!r.failure.empty()) {
    std::printf("FAILED: %s\n", r.failure.c_str());
    return 1;
  }
  return 0;
}
