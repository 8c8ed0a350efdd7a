// The start-up every front end shares: how a run ends, what the printer port is told, and where
// the results port sends each finished set and drill.
#include "host/start_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/headless/key_script.h"
#include "host/headless/screen_dumps.h"
#include "host/results_log.h"
#include "support/file_bytes.h"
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
  FrontEndPorts ports;
  ports.printer = std::make_unique<LoggingPort>(log);
  RunProgramOn(host, std::move(ports), [&](const Frame& last) {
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

// A place rows go that keeps every entry, or refuses each with `failure`.
class ListRows final : public ResultRows {
 public:
  ListRows(std::vector<ResultEntry>& kept, std::string failure = "")
      : kept_(kept), failure_(std::move(failure)) {}
  std::string Keep(const ResultEntry& entry) override {
    if (failure_.empty()) kept_.push_back(entry);
    return failure_;
  }

 private:
  std::vector<ResultEntry>& kept_;
  std::string failure_;
};

TEST(StartUpResults, EachFinishedSetGoesEverywhereRowsGoWithThePupilAndTheClock) {
  // Given a drill of one set of one addition, and two places for rows: an outbox that is full and
  // a list after it
  test::ScopedTempDir dir;
  test::WriteFile("QUIZDRIL.DAT",
                  "\"Add\",1,1,1,5,1,0,1234,0,9,0,9,100\r\n"
                  "\"Subtract\",10,10,3,5,1,0,1234,0,9,0,9,55\r\n"
                  "\"Multiply\",10,10,3,5,1,0,1234,0,9,0,9,100\r\n"
                  "\"Divide\",10,10,3,5,1,0,1234,1,9,1,99,277\r\n"
                  "\"Variety\",10,10,3,5,1,4,1234,0,9,0,9,100\r\n"
                  "\"Color\",1\r\n");
  HeadlessHost host(ParseKeyScript("<Enter> <Space> 99 <Enter> <Space> <Space> <Esc> Y").steps,
                    {"03-14-2026", 9 * 3600.0});
  std::vector<ResultEntry> outbox, listed;
  std::vector<std::string> told;
  FrontEndPorts ports;
  ports.printer = MakePrinterPort({});
  PupilName pupil;
  ASSERT_EQ(ParsePupilName("Zoë", pupil), "");
  ports.results.pupil = pupil;
  ports.results.rows.push_back(std::make_unique<ListRows>(outbox, "the outbox is full"));
  ports.results.rows.push_back(std::make_unique<ListRows>(listed));
  ports.results.not_kept = [&told](const std::string& failure) { told.push_back(failure); };
  // When the pupil answers it wrong and the drill ends
  RunProgramOn(host, std::move(ports));
  // Then the set and the totals reached the list in spite of the full outbox, which was told
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].result.set, 1);
  EXPECT_EQ(listed[1].result.set, 0) << "the totals";
  for (const ResultEntry& entry : listed) {
    EXPECT_EQ(entry.result.operation, Operation::kAdd);
    EXPECT_EQ(entry.result.right, 0);
    EXPECT_EQ(entry.pupil, "Zoë") << "the name in UTF-8";
    EXPECT_EQ(entry.date, "03-14-2026");
    EXPECT_GE(entry.seconds_since_midnight, 9 * 3600.0);
    EXPECT_LT(entry.seconds_since_midnight, 9 * 3600.0 + 60);
  }
  EXPECT_TRUE(outbox.empty());
  EXPECT_EQ(told, (std::vector<std::string>{"the outbox is full", "the outbox is full"}));
}

TEST(StartUpResults, ASetsRowHoldsEveryProblemAskedWithItsOutcomeAndSecondsAndTheRanges) {
  // Given a drill of one set of three problems, all 5+5, with three tries each
  test::ScopedTempDir dir;
  test::WriteFile("QUIZDRIL.DAT",
                  "\"Add\",1,3,3,5,1,0,1234,5,5,5,5,100\r\n"
                  "\"Subtract\",10,10,3,5,1,0,1234,0,9,0,9,55\r\n"
                  "\"Multiply\",10,10,3,5,1,0,1234,0,9,0,9,100\r\n"
                  "\"Divide\",10,10,3,5,1,0,1234,1,9,1,99,277\r\n"
                  "\"Variety\",10,10,3,5,1,4,1234,0,9,0,9,100\r\n"
                  "\"Color\",1\r\n");
  // When the pupil answers the first right after 2 s, the second at the second try after 1 s
  // and 3 s, and misses the third
  HeadlessHost host(ParseKeyScript("<Enter> <Space> <wait 2> 10 <wait 1> 11 <wait 3> 10 "
                                   "11 11 11 <Space>")
                        .steps);
  std::vector<ResultEntry> kept;
  FrontEndPorts ports;
  ports.printer = MakePrinterPort({});
  ports.results = ResultsToFile({"Ann", "Ann"}, {});
  ports.results.rows.push_back(std::make_unique<ListRows>(kept));
  RunProgramOn(host, std::move(ports));
  // Then the set and the totals hold the three problems in order, each with its tries, whether
  // the last was right, and its seconds
  ASSERT_EQ(kept.size(), 2u);
  for (const ResultEntry& entry : kept) {
    const std::vector<AskedProblem>& asked = entry.result.asked;
    ASSERT_EQ(asked.size(), 3u);
    const int tries[] = {1, 2, 3};
    const bool right[] = {true, true, false};
    const double at_least_s[] = {2, 4, 0};
    for (size_t i = 0; i < asked.size(); ++i) {
      EXPECT_EQ(asked[i].top, 5);
      EXPECT_EQ(asked[i].sign, '+');
      EXPECT_EQ(asked[i].bottom, 5);
      EXPECT_EQ(asked[i].answer, 10);
      EXPECT_EQ(asked[i].tries, tries[i]) << "problem " << i + 1;
      EXPECT_EQ(asked[i].right, right[i]) << "problem " << i + 1;
      EXPECT_GE(asked[i].seconds, at_least_s[i]) << "problem " << i + 1;
      EXPECT_LT(asked[i].seconds, at_least_s[i] + 1) << "problem " << i + 1;
    }
    EXPECT_EQ(entry.result.ranges, "Upper 5-5 Lower 5-5");
  }
  // And RESULTS.CSV has them in its last two columns
  const std::string csv = test::ReadFile(kResultsFile);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n") + 2), ResultsHeader());
  EXPECT_NE(ResultsHeader().find(",missed,asked,ranges\r\n"), std::string::npos);
  EXPECT_NE(csv.find(",1,1,3,1,33.3,,5+5=10 5+5=10,5+5:1 5+5:2 5+5:x,Upper 5-5 Lower 5-5\r\n"),
            std::string::npos)
      << csv;
}

TEST(StartUpResults, TheUsualSetupAppendsToResultsCsvInTheFolder) {
  test::ScopedTempDir dir;
  std::vector<std::string> told;
  ResultsSetup setup =
      ResultsToFile({"Ann", "Ann"}, [&told](const std::string& f) { told.push_back(f); });
  HeadlessHost clock({}, {"12-21-2026", 9 * 3600 + 31 * 60 + 5.0});
  ResultsPort port(clock, std::move(setup));
  EXPECT_EQ(port.PupilName(), "Ann");
  port.Keep(
      DrillResult{Operation::kAdd, QuizMode::kUntimed, 0, 12, 11, 91.7f, std::nullopt, "7+5=12"});
  EXPECT_EQ(test::ReadFile(kResultsFile),
            ResultsHeader() + "2026-12-21,09:31:05,Ann,Add,1,total,12,11,91.7,,7+5=12,,\r\n");
  EXPECT_TRUE(told.empty());
  // A folder where the file cannot be made: the front end is told, nothing is thrown
  std::filesystem::remove(kResultsFile);
  std::filesystem::create_directory(kResultsFile);
  port.Keep(DrillResult{});
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(kResultsFile), std::string::npos) << told[0];
}

}  // namespace
}  // namespace qd
