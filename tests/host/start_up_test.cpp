// The start-up every front end shares: how a run ends, and what the printer port is told.
#include "host/start_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/headless/key_script.h"
#include "host/headless/screen_dumps.h"
#include "support/headless_session.h"

namespace qd {
namespace {

struct PortLog {
  std::vector<double> ticks;
  int finishes = 0;
};

class LoggingPort final : public PrinterPort {
 public:
  explicit LoggingPort(PortLog& log) : log_(log) {}
  int Write(std::string_view) override { return 0; }
  void Tick(double monotonic_s) override { log_.ticks.push_back(monotonic_s); }
  void Finish() override { ++log_.finishes; }

 private:
  PortLog& log_;
};

struct EndCase {
  const char* name;
  const char* keys;
  bool exit_prompt_left;  // whether the last screen still asks "EXIT PROGRAM - Y/N ?"
};

void PrintTo(const EndCase& end, std::ostream* out) { *out << end.name; }

class StartUpEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(StartUpEnd, FinishesThePrintJobOnceAndShowsTheLastScreen) {
  test::ScopedTempDir dir;
  HeadlessHost host(ParseKeyScript(GetParam().keys).steps);
  PortLog log;
  int ends = 0;
  std::string text;
  RunProgramOn(host, std::make_unique<LoggingPort>(log), [&](const Frame& last) {
    ++ends;
    text = TextDump(last);
  });
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(log.finishes, 1);
  ASSERT_FALSE(log.ticks.empty()) << "the port hears the time at empty polls";
  EXPECT_DOUBLE_EQ(log.ticks.front(), HeadlessHost::kIdleStepSeconds)
      << "the time after the front end's wait";
  for (size_t i = 1; i < log.ticks.size(); ++i) EXPECT_GE(log.ticks[i], log.ticks[i - 1]);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kTextRows) << "all rows of the last screen";
  EXPECT_EQ(text.find("EXIT PROGRAM - Y/N ?") != std::string::npos, GetParam().exit_prompt_left)
      << text;
}

INSTANTIATE_TEST_SUITE_P(Runs, StartUpEnd,
                         ::testing::Values(EndCase{"ProgramEnds", "<Esc> Y", false},
                                           EndCase{"ScriptUsedUp", "<Esc>", true}),
                         [](const ::testing::TestParamInfo<EndCase>& run) {
                           return std::string(run.param.name);
                         });

}  // namespace
}  // namespace qd
