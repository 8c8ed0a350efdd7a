// The teacher's pages' calls on a real quizdrill-hub: the class at a glance, the facts to reteach
// and the sheets of missed facts, and that only the class's own teacher reaches them.
#include <gtest/gtest.h>

#include <optional>

#include "hub_process.h"

namespace qd::hub::test {
namespace {

using nlohmann::json;

const std::vector<std::string> kViews{"/glance", "/facts", "/missed.pdf"};

class TeacherApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddTeacher(place_, "Ms Smith", kPassword);
    AddTeacher(place_, "Mr Jones", kPassword);
    hub_.emplace(place_);
    smith_.emplace(hub_->port());
    smith_->Login("Ms Smith", kPassword);
    const auto [id, code] = smith_->AddClass("4B");
    path_ = "/api/classes/" + std::to_string(id);
    token_ = smith_->Join(code, "Ann");
    json total = SampleRow(2);
    total["set"] = "total";
    total["score"] = 75.0;
    total["date"] = "2026-12-22";
    auto posted = smith_->Send("POST", "/api/results", json{{"rows", {SampleRow(1), total}}},
                               HubClient::Pupil(token_));
    ASSERT_TRUE(posted && posted->status == 200) << (posted ? posted->body : "no answer");
    auto roster =
        smith_->Send("PUT", path_ + "/roster", json{{"pupils", {"Ann", "Bea"}}}, smith_->Teacher());
    ASSERT_TRUE(roster && roster->status == 200);
  }

  json View(const std::string& tail) {
    auto result = smith_->Get(path_ + tail, smith_->Teacher());
    EXPECT_TRUE(result && result->status == 200) << tail << ": " << (result ? result->body : "");
    return BodyOf(result);
  }

  HubPlace place_;
  std::optional<HubProcess> hub_;
  std::optional<HubClient> smith_;
  std::string path_, token_;
};

TEST_F(TeacherApiTest, TheGlanceListsEveryPupilWithTheRangesNumbers) {
  const json all = View("/glance")["pupils"];
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]["pupil"], "Ann");
  EXPECT_EQ(all[0]["drills"], 1);
  EXPECT_EQ(all[0]["scores"]["Add"], (json{{"last", 75.0}, {"best", 75.0}}));
  EXPECT_EQ(all[0]["seconds_per_problem"],
            (9.5 + SampleRow(1)["asked"][1]["seconds"].get<double>()) / 2);
  EXPECT_EQ(all[0]["last_seen"], "2026-12-22 09:31:05");
  EXPECT_EQ(all[1], (json{{"pupil", "Bea"},
                          {"drills", 0},
                          {"scores", json::object()},
                          {"seconds_per_problem", nullptr},
                          {"trend", nullptr},
                          {"last_seen", nullptr}}));
  const json day = View("/glance?from=2026-12-21&to=2026-12-21")["pupils"];
  EXPECT_EQ(day[0]["drills"], 0) << "the drill is of the next day";
  EXPECT_EQ(day[0]["last_seen"], "2026-12-22 09:31:05") << "last seen is of any date";
}

TEST_F(TeacherApiTest, TheFactsCountTheSetsProblems) {
  const json facts = View("/facts");
  EXPECT_EQ(facts["facts"].size(), SampleRow(1)["asked"].size());
  ASSERT_FALSE(facts["most_missed"].empty());
  EXPECT_EQ(facts["most_missed"][0]["words"], "7 + 5: missed 1 of 1");
  EXPECT_EQ(View("/facts?pupil=Bea")["facts"], json::array());
}

TEST_F(TeacherApiTest, TheSheetsAreAPdf) {
  for (const std::string answers : {"", "?answers=1"}) {
    auto result = smith_->Get(path_ + "/missed.pdf" + answers, smith_->Teacher());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/pdf");
    EXPECT_EQ(result->body.rfind("%PDF-", 0), 0u);
  }
  auto bad = smith_->Get(path_ + "/missed.pdf?answers=yes", smith_->Teacher());
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
}

TEST_F(TeacherApiTest, OnlyTheClassesTeacherReachesTheViews) {
  HubClient jones(hub_->port());
  jones.Login("Mr Jones", kPassword);
  HubClient stranger(hub_->port());
  struct Case {
    const char* who;
    httplib::Headers headers;
    int status;
  };
  for (const Case& c :
       {Case{"another teacher", jones.Teacher(), 404},
        Case{"a pupil's token", HubClient::Pupil(token_), 401},
        Case{"a pupil's token as a cookie", {{"Cookie", "qd_session=" + token_}}, 401},
        Case{"nobody", {}, 401}}) {
    for (const std::string& view : kViews) {
      auto result = stranger.Get(path_ + view, c.headers);
      ASSERT_TRUE(result);
      EXPECT_EQ(result->status, c.status) << c.who << " " << view;
      EXPECT_EQ(result->body.find("Ann"), std::string::npos) << c.who << " " << view;
    }
  }
}

}  // namespace
}  // namespace qd::hub::test
