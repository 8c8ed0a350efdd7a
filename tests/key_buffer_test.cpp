/*
 * Checks that the key queue refuses a sixteenth key without losing the oldest, and that character
 * reads split extended keys.
 */
#include "console/key_buffer.h"

#include <gtest/gtest.h>

namespace qd {
namespace {

TEST(KeyBuffer, HoldsFifteenKeysAndDropsTheSixteenth) {
  KeyBuffer buffer;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(buffer.Push(std::string(1, char('a' + i))));
  EXPECT_FALSE(buffer.Push("z"));
  EXPECT_EQ(buffer.Pop(), "a");
}

TEST(KeyBuffer, PopCharSplitsAnExtendedKeyIntoNulThenScanCode) {
  KeyBuffer buffer;
  buffer.Push(keys::kUp);
  buffer.Push("x");
  EXPECT_EQ(buffer.PopChar(), '\0');
  // Pop hands over the half left by PopChar before the next key.
  EXPECT_EQ(buffer.Pop(), std::string(1, char(72)));
  EXPECT_EQ(buffer.Pop(), "x");
  EXPECT_EQ(buffer.Pop(), "");
}

}  // namespace
}  // namespace qd
