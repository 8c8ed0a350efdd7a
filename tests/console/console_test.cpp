#include "console/console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

#include "support/fake_host.h"

namespace qd {
namespace {

using test::FakeHost;

class ConsoleTest : public ::testing::Test {
 protected:
  FakeHost host;
  Console console{host};
};

// --- Keys ----------------------------------------------------------------------------------

TEST_F(ConsoleTest, AnEmptyPollReturnsNothingAtOnceAndLetsTheHostIdleOnce) {
  EXPECT_EQ(console.PollKey(), "");
  EXPECT_EQ(host.idle_calls, 1);
  EXPECT_LE(host.monotonic_s, 1 / 18.2 + 1e-9) << "an empty poll waits no longer than a tick";
}

TEST_F(ConsoleTest, KeysArriveAtAnEmptyPollAndExtendedKeysAreTwoCharacters) {
  host.QueueKeys({"a", keys::kUp});
  EXPECT_EQ(console.PollKey(), "") << "the key arrives while the program waits";
  EXPECT_EQ(console.PollKey(), "a");
  EXPECT_EQ(console.PollKey(), "");
  EXPECT_EQ(console.PollKey(), std::string("\0H", 2));
}

TEST_F(ConsoleTest, WaitCharGivesNulThenLeavesTheScanCodeForTheNextRead) {
  host.QueueKeys({keys::kF1, "x"});
  EXPECT_EQ(console.WaitChar(), '\0');
  EXPECT_EQ(console.PollKey(), std::string(1, char(59)));
  EXPECT_EQ(console.WaitChar(), 'x');
}

TEST_F(ConsoleTest, WaitKeyFlushesWhatWasTypedAheadButNotWhatArrivesLater) {
  // Given a key that is in the buffer before the wait
  host.QueueKeys({"early", "late"});
  console.PollKey();  // "early" arrives
  // When the program flushes twice, as screens do, and then waits
  console.FlushKeys();
  console.FlushKeys();
  // Then the key typed ahead is gone and the next one is the one read
  EXPECT_EQ(console.WaitKey(), "late");
  EXPECT_TRUE(host.ScriptUsedUp());
}

TEST_F(ConsoleTest, AFlushNeitherWaitsNorEatsTheKeyOfTheNextWait) {
  host.QueueKey(std::string(1, keys::kEnter));
  console.FlushKeys();
  EXPECT_EQ(host.idle_calls, 0);
  EXPECT_EQ(console.WaitKey(), std::string(1, keys::kEnter));
}

TEST_F(ConsoleTest, AnEmptyPollShowsTheCurrentScreen) {
  console.screen.SetMode(ScreenMode::Graphics);
  console.PollKey();
  EXPECT_EQ(host.last_frame_generation, console.screen.CurrentFrame().generation);
  EXPECT_FALSE(host.last_frame_text_mode);
}

// --- Clock and date ------------------------------------------------------------------------

TEST_F(ConsoleTest, TimerCountsWholeTicksSinceMidnight) {
  struct Case {
    double seconds;
    double expected;
  };
  for (Case c : {Case{0, 0},
                 {43200, 43200},
                 {43200.05, 43200},
                 {43200 + 1 / 18.2, 43200 + 1 / 18.2},
                 {43200 + 1.5 / 18.2, 43200 + 1 / 18.2},
                 {86399.99, 1572479 / 18.2}}) {
    host.midnight_offset_s = c.seconds;
    EXPECT_FLOAT_EQ(console.Timer(), static_cast<float>(c.expected)) << "at " << c.seconds << " s";
  }
}

TEST_F(ConsoleTest, DateIsMonthDayYear) {
  host.date = "12-31-2026";
  EXPECT_EQ(console.Date(), "12-31-2026");
  EXPECT_TRUE(std::regex_match(console.Date(), std::regex(R"(\d\d-\d\d-\d{4})")));
}

// --- Timer event through the console -------------------------------------------------------

TEST_F(ConsoleTest, TimerEventsRunFromEmptyPollsOncePerSecond) {
  int runs = 0;
  console.ArmTimer([&] { ++runs; });
  console.TimerOn();
  while (host.monotonic_s < 3.5) console.PollKey();
  EXPECT_EQ(runs, 3);
}

TEST_F(ConsoleTest, AWaitingHostIsWokenWhenTheNextEventFallsDue) {
  int runs = 0;
  console.ArmTimer([&] { ++runs; });
  console.TimerOn();
  host.midnight_offset_s = 0;
  while (runs == 0) console.PollKey();
  EXPECT_NEAR(host.monotonic_s, 1.0, 1e-9) << "the event ran when it fell due, not a slice late";
}

TEST_F(ConsoleTest, ATimerHandlerThatPollsKeysIsNotReEntered) {
  int depth = 0, max_depth = 0, runs = 0;
  console.ArmTimer([&] {
    ++runs;
    max_depth = std::max(max_depth, ++depth);
    for (int i = 0; i < 40; ++i) console.PollKey();  // more than a second of polls
    --depth;
  });
  console.TimerOn();
  while (host.monotonic_s < 3.5) console.PollKey();
  EXPECT_EQ(max_depth, 1);
  EXPECT_EQ(runs, 2) << "what fell due during the first run ran once, after it";
}

TEST_F(ConsoleTest, AStoppedEventRunsAfterTheWaitThatHeldIt) {
  int runs = 0;
  console.ArmTimer([&] { ++runs; });
  console.TimerOn();
  console.timer_event().Stop();
  while (host.monotonic_s < 2.5) console.PollKey();
  EXPECT_EQ(runs, 0);
  console.TimerOn();
  console.RunEvents();
  EXPECT_EQ(runs, 1);
}

// --- Chance --------------------------------------------------------------------------------

TEST_F(ConsoleTest, RandomDrawsStayInZeroToOneAndSpreadOverIt) {
  console.Randomize();
  std::set<int> tenths;
  for (int i = 0; i < 10000; ++i) {
    float draw = console.Random();
    ASSERT_GE(draw, 0.0f);
    ASSERT_LT(draw, 1.0f);
    tenths.insert(static_cast<int>(std::floor(draw * 10)));
  }
  EXPECT_EQ(tenths.size(), 10u) << "every tenth of the range is drawn";
}

TEST_F(ConsoleTest, TheSameClockGivesTheSameDrawsAndAnotherClockOthers) {
  auto draws = [](double seconds) {
    FakeHost h;
    h.midnight_offset_s = seconds;
    Console c(h);
    c.Randomize();
    std::vector<float> values;
    for (int i = 0; i < 5; ++i) values.push_back(c.Random());
    return values;
  };
  EXPECT_EQ(draws(43200), draws(43200));
  EXPECT_NE(draws(43200), draws(43201));
}

TEST_F(ConsoleTest, DrawsAreTheSameOnEveryMachine) {
  // The first draws of the clock at 12:00:00: a standard engine and an exact float conversion.
  host.midnight_offset_s = 43200;
  console.Randomize();
  std::mt19937 reference(786240);  // 43200 s is 786240 ticks
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(console.Random(), static_cast<float>(reference() >> 8) / 16777216.0f);
  }
}

// --- Sound ---------------------------------------------------------------------------------

TEST_F(ConsoleTest, ToneSoundsAndTimePassesForItsDuration) {
  console.Tone(900, 0.4);
  ASSERT_EQ(host.notes.size(), 1u);
  EXPECT_EQ(host.notes[0].frequency_hz, 900);
  EXPECT_EQ(host.notes[0].duration_ticks, 0.4);
  EXPECT_NEAR(host.monotonic_s, 0.4 / 18.2, 1e-12);
}

TEST_F(ConsoleTest, TheTuneSoundsEachNoteThenItsSilence) {
  console.PlayTune("o4 l8 e l16 f# e > l3 c");
  ASSERT_EQ(host.notes.size(), 8u);
  const double hz[] = {329.63, 369.99, 329.63, 523.25};
  const double total_ticks[] = {36.4 / 8, 36.4 / 16, 36.4 / 16, 36.4 / 3};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("note " + std::to_string(i + 1));
    EXPECT_NEAR(host.notes[2 * i].frequency_hz, hz[i], 0.01);
    EXPECT_NEAR(host.notes[2 * i].duration_ticks, total_ticks[i] * 7 / 8, 1e-9);
    EXPECT_EQ(host.notes[2 * i + 1].frequency_hz, 0) << "silence after the note";
    EXPECT_NEAR(host.notes[2 * i + 1].duration_ticks, total_ticks[i] / 8, 1e-9);
  }
  EXPECT_NEAR(host.monotonic_s, (36.4 / 8 + 36.4 / 8 + 36.4 / 3) / 18.2, 1e-9)
      << "the tune returns when it has ended";
}

}  // namespace
}  // namespace qd
