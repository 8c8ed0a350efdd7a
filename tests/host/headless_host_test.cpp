/*
 * Runs HeadlessHost on short key scripts and checks the keys, clock, faults and records it gives
 * back. The tests play the console's part: they call Idle while the key buffer is empty, and the
 * host puts in the next scripted key or throws HostQuit when the script is used up. Time is
 * virtual and moves through Idle and Sound, so no test really waits.
 */
#include "host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/key_buffer.h"

namespace qd {
namespace {

std::vector<ScriptStep> Script(std::string_view text) {
  KeyScript script = ParseKeyScript(text);
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(script.ok()) << script.error;
  return script.steps;
}

// Drives the host the way the console does: an empty poll calls Idle.
class HeadlessHostTest : public ::testing::Test {
 protected:
  // Polls like a program waiting for a key: returns the key and how many empty polls it took.
  std::pair<std::string, int> WaitForKey(HeadlessHost& host) {
    // Counts from 1, so the poll that delivers the key is included. If the script holds no further
    // key, the loop ends through HostQuit from Idle.
    for (int polls = 1;; ++polls) {
      host.Idle(frame_, keys_, 0);
      std::string key = keys_.Pop();
      if (!key.empty()) return {key, polls};
    }
  }
  // Must stay declared above frame_, which is initialised from its data pointer; members are built
  // in order of declaration.
  std::vector<uint8_t> pixels_ = std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0);
  Frame frame_{pixels_.data()};
  KeyBuffer keys_;
};

TEST_F(HeadlessHostTest, HandsOverOneKeyAfterSeveralEmptyPollsAndQuitsWhenTheScriptIsUsedUp) {
  HeadlessHost host(Script("a <Down>"));
  EXPECT_EQ(WaitForKey(host),
            (std::pair<std::string, int>{"a", HeadlessHost::kEmptyPollsBeforeKey}));
  EXPECT_EQ(WaitForKey(host),
            (std::pair<std::string, int>{keys::kDown, HeadlessHost::kEmptyPollsBeforeKey}));
  EXPECT_THROW(host.Idle(frame_, keys_, 0), HostQuit);
}

TEST_F(HeadlessHostTest, AnEmptyScriptEndsTheRunAtTheFirstWait) {
  HeadlessHost host({});
  EXPECT_THROW(host.Idle(frame_, keys_, 0), HostQuit);
}

TEST_F(HeadlessHostTest, VirtualClockStartsAtTheGivenTimeAndMovesOnlyWhileWaiting) {
  // The start is 86399 seconds, one short of midnight, on the last day of February in a year
  // without a leap day.
  HeadlessHost host(Script("x"), {"02-28-2027", 23 * 3600 + 59 * 60 + 59.0});
  EXPECT_DOUBLE_EQ(host.SecondsSinceMidnight(), 86399.0);
  EXPECT_DOUBLE_EQ(host.SecondsSinceMidnight(), 86399.0) << "reading the clock lets no time pass";
  EXPECT_EQ(host.Date(), "02-28-2027");
  host.Idle(frame_, keys_, 0);
  EXPECT_DOUBLE_EQ(host.MonotonicSeconds(), HeadlessHost::kIdleStepSeconds);
  // The length is in ticks of 18.2 to the second. One idle step of 0.01 plus 2 seconds brings
  // 86399 to 86401.01, which wraps at 86400 to 1.01 on the next day.
  host.Sound(frame_, 900, 18.2 * 2);  // two seconds of tone carry the clock past midnight
  EXPECT_NEAR(host.SecondsSinceMidnight(), 1.01, 1e-9);
  EXPECT_EQ(host.Date(), "03-01-2027");
}

TEST_F(HeadlessHostTest, WaitHoldsTheNextKeyBackForItsSeconds) {
  HeadlessHost host(Script("a <wait 0.5> b"));
  // Takes "a" first, so that the time measured below covers only the wait and the polls for "b".
  WaitForKey(host);
  double before = host.MonotonicSeconds();
  auto [key, polls] = WaitForKey(host);
  EXPECT_EQ(key, "b");
  double waited = host.MonotonicSeconds() - before;
  EXPECT_GE(waited, 0.5);
  EXPECT_LE(waited, 0.5 + 2 * HeadlessHost::kIdleStepSeconds + 1e-9);
  EXPECT_GE(polls, 50) << "the wait is spent in empty polls";
}

TEST_F(HeadlessHostTest, FaultsFailFromTheKthOperationOnUntilOk) {
  // The disk fails with 61 from its third operation on; the printer has no count and fails with 27
  // at once. Tokens act on the way to the key that follows them, so waiting for "a" arms both.
  HeadlessHost host(Script("<disk-fault 61 3> <printer-fault 27> a <disk-ok> b"));
  EXPECT_EQ(host.InjectedFault(Device::Disk), 0) << "no fault before the token has acted";
  WaitForKey(host);
  std::vector<int> disk;
  // Each call counts as one disk operation, so the first two succeed and the third and fourth
  // fail.
  for (int i = 0; i < 4; ++i) disk.push_back(host.InjectedFault(Device::Disk));
  EXPECT_EQ(disk, (std::vector<int>{0, 0, 61, 61}));
  EXPECT_EQ(host.InjectedFault(Device::Printer), 27);
  WaitForKey(host);
  EXPECT_EQ(host.InjectedFault(Device::Disk), 0);
  EXPECT_EQ(host.InjectedFault(Device::Printer), 27) << "<disk-ok> leaves the printer failing";
}

TEST_F(HeadlessHostTest, RecordsNotesAndPrinterBytes) {
  HeadlessHost host({});
  host.Sound(frame_, 70, 0.5);
  // The log keeps six significant digits: the pitch is rounded to 329.628, while 3.98125 fits as
  // it is.
  host.Sound(frame_, 329.6275569128699, 3.98125);
  EXPECT_EQ(host.SoundLog(), "70 0.5\n329.628 3.98125\n");
  // The explicit length of 6 is needed because a view made from the bare literal would stop at the
  // zero byte, after four characters.
  EXPECT_EQ(host.PrinterWrite(std::string_view("A\r\n\f\0x", 6)), 0);
  EXPECT_EQ(host.PrinterBytes(), std::string_view("A\r\n\f\0x", 6));
}

}  // namespace
}  // namespace qd
