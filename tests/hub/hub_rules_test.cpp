// The hub's own rules without a server: the checks of names and texts, of a row's fields, the
// join codes and the login limit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "hub/hub_options.h"
#include "hub/login_limiter.h"
#include "hub/result_row.h"
#include "hub/secrets.h"
#include "hub/text_checks.h"
#include "hub_man_page.h"
#include "hub_process.h"
#include "man_page.h"

namespace qd::hub {
namespace {

TEST(HubTextChecks, CountCharactersOfWellFormedUtf8Only) {
  struct Case {
    std::string text;
    std::optional<std::size_t> length;
  };
  for (const Case& c :
       {Case{"", 0}, Case{"Ann", 3}, Case{"\xC3\xA9t\xC3\xA9", 3}, Case{"\xE2\x82\xAC", 1},
        Case{"\xF0\x9F\x98\x80", 1}, Case{"\xC3", std::nullopt}, Case{"\xE2\x82", std::nullopt},
        Case{"\xC0\xAF", std::nullopt}, Case{"\xE0\x80\xAF", std::nullopt},
        Case{"\xED\xA0\x80", std::nullopt}, Case{"\xF4\x90\x80\x80", std::nullopt},
        Case{"\x80", std::nullopt}, Case{"a\xFF", std::nullopt}}) {
    EXPECT_EQ(Utf8Length(c.text), c.length) << ::testing::PrintToString(c.text);
  }
  EXPECT_EQ(NameProblem(std::string(40, 'x'), 40), std::nullopt);
  EXPECT_EQ(NameProblem(std::string(41, 'x'), 40), "is longer than 40 characters");
  EXPECT_EQ(NameProblem("  ", 40), "is empty");
  EXPECT_EQ(NameProblem("a\x7F", 40), "holds a control character");
  EXPECT_EQ(NameProblem("a\xC2\x85", 40), "holds a control character") << "C1 NEL";
  EXPECT_EQ(TextProblem("", 10), std::nullopt);
}

TEST(HubResultRow, ASampleRowIsTakenWhole) {
  auto parsed = ParseRow(test::SampleRow(5));
  ASSERT_TRUE(std::holds_alternative<ResultRow>(parsed)) << std::get<std::string>(parsed);
  const ResultRow& row = std::get<ResultRow>(parsed);
  EXPECT_EQ(row.id, "00000000-0000-4000-8000-000000000005");
  EXPECT_EQ(row.set, 1);
  EXPECT_EQ(row.seconds, std::nullopt);
  EXPECT_EQ(row.asked, test::SampleRow(5)["asked"].dump());
}

// The stored list of asked problems is the compact JSON of the problems' own fields in the
// order a JSON object's dump gives them, whatever the sender's order, numbers and extra keys.
TEST(HubResultRow, AskedProblemsAreStoredAsTheCompactJsonOfTheirOwnFields) {
  const nlohmann::json problems[] = {
      {{"top", 7},
       {"sign", "+"},
       {"bottom", 5},
       {"answer", 12},
       {"tries", 1},
       {"right", true},
       {"seconds", 2.4}},
      {{"seconds", 3},
       {"right", false},
       {"tries", 9},
       {"answer", -40},
       {"bottom", -1000000},
       {"sign", "/"},
       {"top", 1000000}},
      {{"top", 0},
       {"sign", "x"},
       {"bottom", 0},
       {"answer", 0},
       {"tries", 0},
       {"right", true},
       {"seconds", 1e-7},
       {"note", "not kept"}},
      {{"top", 12},
       {"sign", "-"},
       {"bottom", 5},
       {"answer", 7},
       {"tries", 2},
       {"right", false},
       {"seconds", 86400.0}},
      {{"top", 3},
       {"sign", "x"},
       {"bottom", 3},
       {"answer", 9},
       {"tries", 1},
       {"right", true},
       {"seconds", 0.1}},
  };
  nlohmann::json row = test::SampleRow(2);
  row["asked"] = nlohmann::json::array();
  nlohmann::json expected = nlohmann::json::array();
  double seconds = 0;
  for (nlohmann::json problem : problems) {
    row["asked"].push_back(problem);
    problem.erase("note");
    seconds += problem["seconds"].get<double>();
    expected.push_back(problem);
  }
  const auto parsed = ParseRow(row);
  ASSERT_TRUE(std::holds_alternative<ResultRow>(parsed)) << std::get<std::string>(parsed);
  const ResultRow& stored = std::get<ResultRow>(parsed);
  EXPECT_EQ(stored.asked, expected.dump());
  EXPECT_EQ(stored.asked_problems, 5);
  EXPECT_DOUBLE_EQ(stored.asked_seconds, seconds);
}

TEST(HubResultRow, EveryFieldIsCheckedAndNamed) {
  struct Case {
    const char* field;
    nlohmann::json value;  // a discarded value removes the field
    const char* message;   // the start of it
  };
  const nlohmann::json gone = nlohmann::json(nlohmann::json::value_t::discarded);
  const Case cases[] = {
      {"id", "0000000-0000-4000-8000-0000000000051", "id must be a UUID"},
      {"id", gone, "id is missing"},
      {"date", "2026-13-01", "date must be a date"},
      {"date", "2025-02-29", "date must be a date"},
      {"date", 20261221, "date must be a string"},
      {"time", "24:00:00", "time must be a time"},
      {"time", "9:31:05", "time must be a time"},
      {"operation", "Addition", "operation must be"},
      {"quiz_mode", 0, "quiz_mode must be a whole number from 1 to 3"},
      {"quiz_mode", 1.5, "quiz_mode must be a whole number"},
      {"set", "Total", "set must be a whole number from 1 to 10 or \"total\""},
      {"set", 0, "set must be"},
      {"problems", -1, "problems must be a whole number from 0 to 10000"},
      {"right", 3, "right must be a whole number from 0 to 2"},
      {"score", "50", "score must be a number from 0 to 100"},
      {"score", -0.1, "score must be"},
      {"seconds", 3, "seconds must be null outside speed tests"},
      {"seconds", gone, "seconds is missing"},
      {"missed", nullptr, "missed must be a string"},
      {"asked", "7+5", "asked must be a list"},
      {"asked", nlohmann::json::array({1}), "asked[0] must be an object"},
  };
  for (const Case& c : cases) {
    nlohmann::json row = test::SampleRow(1);
    if (c.value.is_discarded()) {
      row.erase(c.field);
    } else {
      row[c.field] = c.value;
    }
    auto parsed = ParseRow(row);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.field << " " << c.value;
    EXPECT_EQ(std::get<std::string>(parsed).rfind(c.message, 0), 0u)
        << std::get<std::string>(parsed);
  }
  nlohmann::json speed = test::SampleRow(1);
  speed["quiz_mode"] = 3;
  EXPECT_EQ(std::get<std::string>(ParseRow(speed)).rfind("seconds must be a whole number", 0), 0u);
  speed["seconds"] = 41;
  EXPECT_TRUE(std::holds_alternative<ResultRow>(ParseRow(speed)));
}

TEST(HubResultRow, OperationsAndSignsAreThoseOfThePupilsProgram) {
  for (const char* word : {"Add", "Subtract", "Multiply", "Divide", "Variety"}) {
    nlohmann::json row = test::SampleRow(1);
    row["operation"] = word;
    EXPECT_TRUE(std::holds_alternative<ResultRow>(ParseRow(row))) << word;
    EXPECT_TRUE(IsOperationWord(word)) << word;
  }
  for (const char* sign : {"+", "-", "x", "/"}) {
    nlohmann::json row = test::SampleRow(1);
    row["asked"][1]["sign"] = sign;
    EXPECT_TRUE(std::holds_alternative<ResultRow>(ParseRow(row))) << sign;
  }
  for (const char* word : {"add", "Addition", "Color", "", "Add "}) {
    nlohmann::json row = test::SampleRow(1);
    row["operation"] = word;
    EXPECT_EQ(std::get<std::string>(ParseRow(row)),
              "operation must be \"Add\", \"Subtract\", \"Multiply\", \"Divide\" or \"Variety\"")
        << word;
    EXPECT_FALSE(IsOperationWord(word)) << word;
  }
  for (const char* sign : {"*", "", "+-", "?", ")", "X"}) {
    nlohmann::json row = test::SampleRow(1);
    row["asked"][1]["sign"] = sign;
    EXPECT_EQ(std::get<std::string>(ParseRow(row)),
              "asked[1].sign must be one of \"+\", \"-\", \"x\" and \"/\"")
        << sign;
  }
}

TEST(HubSecrets, JoinCodesAvoidLookAlikesAndTokensDiffer) {
  ASSERT_TRUE(StartSecrets());
  std::set<std::string> codes;
  for (int i = 0; i < 2000; ++i) {
    const std::string code = NewJoinCode();
    ASSERT_EQ(code.size(), kJoinCodeLength);
    EXPECT_EQ(code.find_first_of("0O1IL"), std::string::npos) << code;
    EXPECT_EQ(code.find_first_not_of(kJoinCodeAlphabet), std::string::npos) << code;
    codes.insert(code);
  }
  EXPECT_GT(codes.size(), 1990u) << "codes are drawn at random";
  EXPECT_NE(NewToken(), NewToken());
  EXPECT_EQ(TokenHash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::string hash = HashPassword("correct horse");
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
  EXPECT_TRUE(PasswordMatches(hash, "correct horse"));
  EXPECT_FALSE(PasswordMatches(hash, "correct horse "));
}

TEST(HubLoginLimiter, RefusesAfterFiveFailuresUntilTheFirstIsAMinuteOld) {
  LoginLimiter limiter;
  const auto start = LoginLimiter::Clock::now();
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(limiter.Refused("Ann", "10.0.0.1", start)) << i;
    limiter.Failed("Ann", "10.0.0.1", start + std::chrono::seconds(i));
  }
  EXPECT_TRUE(limiter.Refused("Ann", "10.0.0.2", start + std::chrono::seconds(10)));
  EXPECT_TRUE(limiter.Refused("Bob", "10.0.0.1", start + std::chrono::seconds(10)));
  EXPECT_FALSE(limiter.Refused("Bob", "10.0.0.2", start + std::chrono::seconds(10)));
  EXPECT_TRUE(limiter.Refused("Ann", "10.0.0.2", start + std::chrono::seconds(59)));
  EXPECT_FALSE(limiter.Refused("Ann", "10.0.0.2", start + std::chrono::seconds(60)));
}

}  // namespace
}  // namespace qd::hub

namespace qd::hub {
namespace {

using qd::HubManPage;
using qd::RoffText;

TEST(HubOptions, HelpAndManualPageListEveryCommandAndOptionOnLinesThatFit) {
  const std::string help = HubHelpText();
  const std::string page = HubManPage("9.9");
  EXPECT_EQ(page.rfind(".TH QUIZDRILL-HUB 8 \"\" \"quizdrill-hub 9.9\"", 0), 0u);
  for (const CommandRow& row : CommandRows()) {
    EXPECT_NE(help.find("  " + std::string(row.words)), std::string::npos) << row.words;
    EXPECT_NE(page.find(".TP\n\\fB" + RoffText(row.words) + "\\fR"), std::string::npos);
  }
  for (const HubOptionRow& row : HubOptionRows()) {
    const std::string value = row.value.empty() ? "" : " " + std::string(row.value);
    EXPECT_NE(help.find("  " + std::string(row.name) + value), std::string::npos) << row.name;
    const std::string roff_value = row.value.empty() ? "" : " \\fI" + RoffText(row.value) + "\\fR";
    EXPECT_NE(page.find(".TP\n\\fB" + RoffText(row.name) + "\\fR" + roff_value + "\n"),
              std::string::npos)
        << row.name;
  }
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(HubOptions, AnOptionGoesOnlyWithTheCommandsOfItsRow) {
  for (const HubOptionRow& row : HubOptionRows()) {
    for (const CommandRow& command : CommandRows()) {
      std::vector<std::string> args;
      std::istringstream words{std::string(command.words)};
      for (std::string word; words >> word;) args.push_back(word);
      if (!command.argument.empty()) args.push_back("x");
      if ((command.command & (kExport | kImport)) && row.name != "--class")
        args.insert(args.end(), {"--class", "C"});
      args.emplace_back(row.name);
      if (!row.value.empty()) args.emplace_back("v");
      const auto parsed = ParseHubCommandLine(args);
      EXPECT_EQ(std::holds_alternative<HubCommandLine>(parsed),
                (row.commands & command.command) != 0)
          << row.name << " with " << command.words;
    }
  }
}

}  // namespace
}  // namespace qd::hub
