/*
 * Drives TimerEvent with times handed in as plain seconds, so no test waits for a clock. Arm sets
 * the handler, On starts the one-second beat and Dispatch runs the handler if a beat is due. Stop
 * holds a due event for the next On, while Off throws it away; NextDue is empty when no run is to
 * come.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "console/console.h"

namespace qd {
namespace {

// Given an event armed at time 0 that counts its runs
class TimerEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    event.Arm([this] { ++runs; }, 0.0);
  }
  TimerEvent event;
  int runs = 0;
};

TEST_F(TimerEventTest, RunsOncePerSecondWhileOn) {
  event.On(0.0);
  event.Dispatch(0.99);
  EXPECT_EQ(runs, 0) << "not due before one second";
  event.Dispatch(1.0);
  event.Dispatch(1.5);
  EXPECT_EQ(runs, 1);
  event.Dispatch(2.0);
  EXPECT_EQ(runs, 2);
}

TEST_F(TimerEventTest, ArmedButNotOnNeverRuns) {
  event.Dispatch(5.0);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(event.NextDue().has_value());
}

TEST_F(TimerEventTest, AnEventThatFallsDueWhileStoppedRunsOnceWhenTurnedOnAgain) {
  event.On(0.0);
  event.Stop();
  event.Dispatch(1.5);
  event.Dispatch(2.5);
  EXPECT_EQ(runs, 0) << "held while stopped";
  EXPECT_FALSE(event.NextDue().has_value());
  event.On(2.5);
  EXPECT_EQ(event.NextDue(), 0.0) << "a held event is due at once";
  event.Dispatch(2.5);
  EXPECT_EQ(runs, 1) << "the held events run once";
  event.Dispatch(2.9);
  EXPECT_EQ(runs, 1);
  // The beat still falls on whole seconds counted from the first On, so the late run at 2.5 does
  // not push the next one to 3.5.
  event.Dispatch(3.0);
  EXPECT_EQ(runs, 2) << "the seconds go on from where they were";
}

TEST_F(TimerEventTest, StoppedWithNothingDueHoldsNothing) {
  event.On(0.0);
  event.Stop();
  // On after Stop keeps the old beat: the run is due at 1.0, not at 1.5 as it would be after Off.
  event.On(0.5);
  event.Dispatch(0.6);
  EXPECT_EQ(runs, 0);
  event.Dispatch(1.0);
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerEventTest, TurningOffDiscardsEventsAndTurningOnStartsAFreshSecond) {
  event.On(0.0);
  event.Dispatch(0.5);
  event.Off();
  event.Dispatch(1.5);
  event.On(1.5);
  event.Dispatch(2.0);
  EXPECT_EQ(runs, 0) << "the event due at 1.0 was discarded, the next is due at 2.5";
  event.Dispatch(2.5);
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerEventTest, SecondsMissedWithoutADispatchRunOnce) {
  event.On(0.0);
  event.Dispatch(4.2);
  EXPECT_EQ(runs, 1);
  // The beats at 1, 2, 3 and 4 shrink to one run, and the next is due at 5.0, not a second after
  // the dispatch at 5.2.
  EXPECT_EQ(event.NextDue(), 5.0);
}

TEST(TimerEvent, TheHandlerIsNeverReEntered) {
  // Given a handler that dispatches again from inside itself, as a handler that polls keys does
  TimerEvent event;
  int depth = 0, max_depth = 0, runs = 0;
  event.Arm(
      [&] {
        ++runs;
        max_depth = std::max(max_depth, ++depth);
        // Must return without calling the handler, or the two would call each other without end.
        event.Dispatch(10.0);
        --depth;
      },
      0.0);
  event.On(0.0);
  event.Dispatch(1.0);
  EXPECT_EQ(max_depth, 1);
  EXPECT_EQ(runs, 1);
  // Then the event that fell due during the handler runs at the next dispatch
  event.Dispatch(10.0);
  EXPECT_EQ(runs, 2);
}

TEST(TimerEvent, WithoutAHandlerTurningOnDoesNothing) {
  TimerEvent event;
  event.On(0.0);
  event.Dispatch(5.0);
  EXPECT_FALSE(event.Armed());
  EXPECT_FALSE(event.NextDue().has_value());
}

TEST(TimerEvent, AHandlerMayDisarmItselfAndAThrowingHandlerLeavesTheEventUsable) {
  TimerEvent event;
  int runs = 0;
  event.Arm(
      [&] {
        ++runs;
        // Removes the handler while it is still running, so Dispatch has to cope with finding none
        // when the call returns.
        event.Disarm();
      },
      0.0);
  event.On(0.0);
  event.Dispatch(1.0);
  event.Dispatch(2.0);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(event.Armed());

  event.Arm(
      [&] {
        ++runs;
        throw std::runtime_error("run ended");
      },
      0.0);
  event.On(0.0);
  EXPECT_THROW(event.Dispatch(1.0), std::runtime_error);
  // If the first throw left the event marked as running, this dispatch would return quietly like a
  // nested one and nothing would be thrown.
  EXPECT_THROW(event.Dispatch(2.0), std::runtime_error);
  EXPECT_EQ(runs, 3) << "a handler that unwound does not block the next event";
}

}  // namespace
}  // namespace qd
