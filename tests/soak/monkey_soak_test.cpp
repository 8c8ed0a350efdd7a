#include <gtest/gtest.h>

#include "soak/monkey.h"

namespace qd::test {
namespace {

// A short soak per seed: every screen the random keys reach must keep taking keys, never crash
// (the sanitizers watch), and leave the setup, header and printer files whole.
TEST(MonkeySoak, RandomKeysNeverCrashHangOrBreakTheFiles) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SoakResult result = RunMonkeySoak(seed, 2500, 100);
    EXPECT_EQ(result.failure, "") << "seed " << seed;
    EXPECT_EQ(result.keys, 2500) << "seed " << seed << ": the program stopped taking keys";
  }
}

}  // namespace
}  // namespace qd::test
