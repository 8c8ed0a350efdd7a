// What the teacher's pages show, worked out from small classes of rows: the class at a glance,
// the facts to reteach, and the PDF of each pupil's missed facts read back with pdftotext.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "hub/teacher_sheets.h"
#include "hub/teacher_stats.h"

namespace qd::hub {
namespace {

using nlohmann::json;

// One problem of an "asked" list: right at the first try unless told otherwise.
json Asked(int top, const char* sign, int bottom, int tries = 1, bool right = true,
           double seconds = 2) {
  return {{"top", top},     {"sign", sign},   {"bottom", bottom},  {"answer", 0},
          {"tries", tries}, {"right", right}, {"seconds", seconds}};
}

// A set's row as the hub stores it: checked by ParseRow, which counts its problems and seconds.
StoredRow Set(const std::string& pupil, const std::string& date, json asked,
              const std::string& operation = "Multiply") {
  static int next_id = 0;
  char id[40];
  std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", ++next_id);
  const json row{{"id", id},
                 {"date", date},
                 {"time", "09:00:00"},
                 {"operation", operation},
                 {"quiz_mode", 1},
                 {"set", 1},
                 {"problems", asked.size()},
                 {"right", 0},
                 {"score", 0},
                 {"seconds", nullptr},
                 {"missed", ""},
                 {"asked", asked}};
  StoredRow stored;
  stored.pupil = pupil;
  stored.row = std::get<ResultRow>(ParseRow(row));
  return stored;
}

StoredRow Drill(const std::string& pupil, const std::string& date, const std::string& operation,
                double score) {
  StoredRow stored;
  stored.pupil = pupil;
  stored.row.date = date;
  stored.row.time = "09:10:00";
  stored.row.operation = operation;
  stored.row.set = 0;
  stored.row.score = score;
  // A total row repeats its sets' problems; they must not be counted twice.
  stored.row.asked = json::array({Asked(7, "x", 8, 1, false, 50)}).dump();
  return stored;
}

TEST(TeacherGlance, EachPupilsDrillsScoresSecondsAndTrend) {
  const std::vector<StoredRow> rows{
      Set("Ann", "2026-12-01", {Asked(7, "x", 8, 1, true, 3), Asked(6, "x", 7, 2, true, 5)}),
      Drill("Ann", "2026-12-01", "Multiply", 50),
      Drill("Ann", "2026-12-02", "Add", 90),
      Drill("Ann", "2026-12-03", "Multiply", 70),
      Drill("Ann", "2026-12-04", "Multiply", 60),
      Drill("Ann", "2026-12-05", "Multiply", 100),
      Drill("Bob", "2026-12-02", "Divide", 40),
  };
  const std::map<std::string, std::string> seen{{"Ann", "2026-12-09 10:00:00"},
                                                {"Bob", "2026-12-02 09:10:00"}};
  const auto glance = ClassGlance({"Ann", "Bob", "Cy"}, rows, seen);
  ASSERT_EQ(glance.size(), 3u);
  const PupilGlance& ann = glance[0];
  EXPECT_EQ(ann.drills, 5);
  EXPECT_DOUBLE_EQ(ann.scores.at("Multiply").last, 100);
  EXPECT_DOUBLE_EQ(ann.scores.at("Multiply").best, 100);
  EXPECT_DOUBLE_EQ(ann.scores.at("Add").last, 90);
  EXPECT_EQ(ann.scores.count("Divide"), 0u);
  EXPECT_DOUBLE_EQ(*ann.seconds_per_problem, 4) << "set rows only: (3 + 5) / 2";
  // Earlier half: 50, 90; later half (with the middle drill): 70, 60, 100.
  EXPECT_DOUBLE_EQ(*ann.trend, (70 + 60 + 100) / 3.0 - (50 + 90) / 2.0);
  EXPECT_EQ(ann.last_seen, "2026-12-09 10:00:00");

  EXPECT_EQ(glance[1].drills, 1);
  EXPECT_EQ(glance[1].trend, std::nullopt) << "one drill shows no trend";
  EXPECT_EQ(glance[1].seconds_per_problem, std::nullopt);
  EXPECT_EQ(glance[2].pupil, "Cy") << "a pupil without rows is listed too";
  EXPECT_EQ(glance[2].drills, 0);
  EXPECT_TRUE(glance[2].last_seen.empty());
  EXPECT_EQ(ClassPupils({"Cy", "Ann"}, seen), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
}

TEST(TeacherGlance, TheNewestRowOfEachPupilAddedIsTheirLastSeenOfAllRows) {
  GlanceSums sums;
  StoredRow late = Drill("Bob", "2026-12-02", "Add", 40);
  late.row.time = "17:45:00";
  for (const StoredRow& row :
       {Drill("Ann", "2026-12-01", "Add", 50), late, Drill("Bob", "2026-12-02", "Add", 60),
        Drill("Ann", "2026-12-03", "Add", 70)}) {
    sums.Add(row);
  }
  EXPECT_EQ(sums.Newest(), (std::map<std::string, std::string>{{"Ann", "2026-12-03 09:10:00"},
                                                               {"Bob", "2026-12-02 17:45:00"}}));
}

TEST(TeacherFacts, MissedMeansWrongOrMoreThanOneTry) {
  const std::vector<StoredRow> rows{
      Set("Ann", "2026-12-01",
          {Asked(7, "x", 8, 1, false), Asked(7, "x", 8, 2, true), Asked(7, "x", 8, 1, true),
           Asked(9, "-", 4, 3, false), Asked(2, "+", 3)}),
      Set("Bob", "2026-12-01", {Asked(7, "x", 8, 1, false), Asked(12, "/", 3, 2, true)}),
      Drill("Bob", "2026-12-01", "Multiply", 50),
  };
  const std::vector<FactCount> facts = CountFacts(rows);
  ASSERT_EQ(facts.size(), 4u);
  // By sign (+ - x /), then numbers.
  EXPECT_EQ(facts[0].sign, '+');
  EXPECT_EQ(facts[1].sign, '-');
  EXPECT_EQ(facts[2].sign, 'x');
  EXPECT_EQ(facts[3].sign, '/');
  EXPECT_EQ(facts[2].asked, 4) << "the total row's problem is not counted";
  EXPECT_EQ(facts[2].missed, 3);
  EXPECT_EQ(facts[0].missed, 0);

  const std::vector<FactCount> most = MostMissed(facts, 5);
  ASSERT_EQ(most.size(), 3u) << "a fact never missed is not listed";
  EXPECT_EQ(FactInWords(most[0]), "7 \u00d7 8: missed 3 of 4");
  // One miss each: the larger share first (1 of 1 before 1 of 1 keeps their order).
  EXPECT_EQ(FactInWords(most[1]), "9 \u2212 4: missed 1 of 1");
  EXPECT_EQ(FactInWords(most[2]), "12 \u00f7 3: missed 1 of 1");
  EXPECT_EQ(MostMissed(facts, 1).size(), 1u);
}

TEST(TeacherFacts, AreReadFromTheAskedListAsTheHubStoresIt) {
  // A row as a pupil's program sends it, checked and stored by the hub's own row rules.
  json sent = {{"id", "00000000-0000-4000-8000-000000000001"},
               {"date", "2026-12-21"},
               {"time", "09:31:05"},
               {"operation", "Variety"},
               {"quiz_mode", 1},
               {"set", 1},
               {"problems", 3},
               {"right", 1},
               {"score", 33.3},
               {"seconds", nullptr},
               {"missed", ""},
               {"asked",
                {Asked(-3, "-", 1000000, 9, false, 0.000012), Asked(12, "/", 4, 1, true, 86400),
                 Asked(-3, "-", 1000000, 1, true, 2.5)}}};
  const auto parsed = ParseRow(sent);
  ASSERT_TRUE(std::holds_alternative<ResultRow>(parsed)) << std::get<std::string>(parsed);
  StoredRow stored{std::get<ResultRow>(parsed), "Ann", "K7M2QX"};
  const std::vector<FactCount> facts = CountFacts(std::span(&stored, 1));
  ASSERT_EQ(facts.size(), 2u);
  EXPECT_EQ(FactInWords(facts[0]), "-3 \u2212 1000000: missed 1 of 2");
  EXPECT_EQ(FactInWords(facts[1]), "12 \u00f7 4: missed 0 of 1");
  const auto glance = ClassGlance({"Ann"}, std::span(&stored, 1), {});
  EXPECT_DOUBLE_EQ(*glance[0].seconds_per_problem, (0.000012 + 86400 + 2.5) / 3);

  stored.row.asked = "[{\"top\":1,\"sign\":\"\\u002b\"}]";  // not as the hub writes it
  EXPECT_TRUE(CountFacts(std::span(&stored, 1)).empty());
}

TEST(TeacherFacts, ALargerShareComesFirstAmongEqualMisses) {
  const std::vector<FactCount> facts{{'+', 1, 1, 10, 2}, {'+', 2, 2, 3, 2}, {'+', 3, 3, 2, 2}};
  const std::vector<FactCount> most = MostMissed(facts, 5);
  ASSERT_EQ(most.size(), 3u);
  EXPECT_EQ(most[0].top, 3);
  EXPECT_EQ(most[1].top, 2);
  EXPECT_EQ(most[2].top, 1);
}

std::string PdfText(const std::string& pdf) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("qd_sheets_" + std::to_string(::getpid()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "sheets.pdf", std::ios::binary) << pdf;
  const std::string command = "pdftotext -layout '" + (folder / "sheets.pdf").string() + "' '" +
                              (folder / "sheets.txt").string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(folder / "sheets.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(folder);
  return text;
}

std::vector<std::string> Pages(const std::string& text) {
  std::vector<std::string> pages(1);
  for (char c : text) {
    if (c == '\f') {
      pages.emplace_back();
    } else {
      pages.back() += c;
    }
  }
  if (pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
  return pages;
}

TEST(TeacherSheets, APagePerPupilWithTheirNameAndMissedFacts) {
  const std::vector<PupilSheet> sheets{
      {"Ann", {{'x', 7, 8, 14, 9}, {'x', 6, 9, 5, 2}}},
      {"Zo\u00eb", {{'+', 47, 38, 3, 3}, {'/', 56, 7, 4, 1}}},
      {"Cy", {}},
  };
  for (const bool answers : {false, true}) {
    std::string error;
    const std::string pdf = MissedFactsPdf(sheets, answers, error);
    ASSERT_FALSE(pdf.empty()) << error;
    const std::vector<std::string> pages = Pages(PdfText(pdf));
    ASSERT_EQ(pages.size(), answers ? 6u : 3u) << "answers " << answers;
    const std::size_t step = answers ? 2 : 1;
    const std::string& ann = pages[0];
    EXPECT_NE(ann.find("Ann"), std::string::npos);
    EXPECT_NE(ann.find("#101"), std::string::npos) << ann;
    EXPECT_NE(ann.find("MISSED PROBLEMS"), std::string::npos);
    EXPECT_EQ(ann.find("56"), std::string::npos) << "only Ann's own facts";
    EXPECT_EQ(ann.find("54"), std::string::npos) << "the practice page has no answers";
    if (answers) {
      EXPECT_NE(pages[1].find("Ann"), std::string::npos);
      EXPECT_NE(pages[1].find("56"), std::string::npos) << "7 x 8's answer";
      EXPECT_NE(pages[1].find("54"), std::string::npos) << "6 x 9's answer";
    }
    const std::string& zoe = pages[step];
    EXPECT_NE(zoe.find("Zo\u00eb"), std::string::npos) << zoe;
    EXPECT_NE(zoe.find("#102"), std::string::npos);
    EXPECT_NE(zoe.find("47"), std::string::npos);
    EXPECT_NE(zoe.find("38"), std::string::npos);
    const std::string& cy = pages[2 * step];
    EXPECT_NE(cy.find("Cy"), std::string::npos);
    EXPECT_NE(cy.find("No missed problems"), std::string::npos);
  }
}

TEST(TeacherSheets, OnlyDivisionsArePrintedInTheDivisionLayout) {
  // Facts of one sign print as that operation's sheet: divisions with the divisor before the
  // bracket; a mix prints each problem as Variety does, a division stacked over its divisor.
  const std::vector<PupilSheet> sheets{{"Di", {{'/', 56, 7, 4, 1}, {'/', 12, 3, 4, 1}}},
                                       {"Mo", {{'/', 56, 7, 4, 1}, {'+', 47, 38, 3, 3}}}};
  std::string error;
  const std::string pdf = MissedFactsPdf(sheets, false, error);
  ASSERT_FALSE(pdf.empty()) << error;
  const std::vector<std::string> pages = Pages(PdfText(pdf));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].find("7 )56"), std::string::npos) << pages[0];
  EXPECT_NE(pages[0].find("3 )12"), std::string::npos) << pages[0];
  EXPECT_EQ(pages[1].find(")56"), std::string::npos) << pages[1];
}

}  // namespace
}  // namespace qd::hub
