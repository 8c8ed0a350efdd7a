// The hub's API spoken over HTTP to a real quizdrill-hub: the whole flow of a class, what each
// teacher and pupil may reach, and every refusal with its status.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>

#include "hub_process.h"

namespace qd::hub::test {
namespace {

using nlohmann::json;

class HubApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddTeacher(place_, "Ms Smith", kPassword);
    AddTeacher(place_, "Mr Jones", kPassword);
    hub_.emplace(place_, ExtraArgs());
    smith_.emplace(hub_->port());
    smith_->Login("Ms Smith", kPassword);
  }
  virtual std::vector<std::string> ExtraArgs() const { return {}; }

  // A class of Ms Smith's with one pupil joined: the class's id and code, the pupil's token.
  struct JoinedClass {
    int64_t id;
    std::string code;
    std::string token;
  };
  JoinedClass ClassWithPupil(const std::string& pupil = "Ann") {
    const auto [id, code] = smith_->AddClass("4B");
    return {id, code, smith_->Join(code, pupil)};
  }

  json ReadRows(int64_t class_id, const std::string& query = "") {
    auto result = smith_->Get("/api/classes/" + std::to_string(class_id) + "/results" + query,
                              smith_->Teacher());
    EXPECT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
    return BodyOf(result)["rows"];
  }

  httplib::Result PostRows(const std::string& token, const std::vector<json>& rows) {
    return smith_->Send("POST", "/api/results", json{{"rows", json(rows)}},
                        HubClient::Pupil(token));
  }

  HubPlace place_;
  std::optional<HubProcess> hub_;
  std::optional<HubClient> smith_;
};

json WithPupil(json row, const std::string& pupil) {
  row["pupil"] = pupil;
  return row;
}

TEST_F(HubApiTest, ClassRosterJoinResultsAndReadingBackAsJsonAndCsv) {
  const auto [id, code] = smith_->AddClass("4B");
  EXPECT_EQ(code.size(), 6u);
  auto roster = smith_->Send("PUT", "/api/classes/" + std::to_string(id) + "/roster",
                             json{{"pupils", {"Ann", "Bob"}}}, smith_->Teacher());
  ASSERT_TRUE(roster);
  EXPECT_EQ(roster->status, 200);
  const std::string token = smith_->Join(code, "Ann");
  EXPECT_EQ(token.size(), 43u) << "256 random bits in URL-safe base64";

  json total = SampleRow(2);
  total["set"] = "total", total["quiz_mode"] = 3, total["seconds"] = 41;
  total.erase("asked");  // a row imported from an older file has no problems asked
  auto posted = PostRows(token, {SampleRow(1), total});
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 200);
  EXPECT_EQ(BodyOf(posted), (json{{"stored", 2}, {"already", 0}}));

  EXPECT_EQ(ReadRows(id, "?asked=true"),
            (json{WithPupil(SampleRow(1), "Ann"), WithPupil(total, "Ann")}));
  json without_asked = WithPupil(SampleRow(1), "Ann");
  without_asked.erase("asked");
  EXPECT_EQ(ReadRows(id), (json{without_asked, WithPupil(total, "Ann")}))
      << "the problems asked come only when asked for";
  auto csv = smith_->Get("/api/classes/" + std::to_string(id) + "/results.csv", smith_->Teacher());
  ASSERT_TRUE(csv);
  EXPECT_EQ(csv->get_header_value("Content-Type"), "text/csv; charset=utf-8");
  EXPECT_EQ(csv->body,
            "date,time,pupil,operation,quiz_mode,set,problems,right,score,seconds,missed,class\r\n"
            "2026-12-21,09:31:05,Ann,Add,1,1,2,1,50.0,,7+5=12," +
                code +
                "\r\n"
                "2026-12-21,09:31:05,Ann,Add,3,total,2,1,50.0,41,7+5=12," +
                code + "\r\n");
}

TEST_F(HubApiTest, APupilWithTheCodeSeesTheClassAndItsListBeforeJoining) {
  const auto [id, code] = smith_->AddClass("4B");
  HubClient pupil(hub_->port());
  const auto list = [&](const std::string& typed) {
    return pupil.Send("POST", "/api/class-list", json{{"code", typed}});
  };
  auto empty = list(code);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->status, 200);
  EXPECT_EQ(BodyOf(empty),
            (json{{"class", "4B"}, {"pupils", json::array()}, {"roster_only", false}}));
  smith_->Send("PUT", "/api/classes/" + std::to_string(id) + "/roster",
               json{{"pupils", {"Bob", "Ann"}}, {"roster_only", true}}, smith_->Teacher());
  std::string typed = " " + code + " ";
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(BodyOf(list(typed)),
            (json{{"class", "4B"}, {"pupils", {"Ann", "Bob"}}, {"roster_only", true}}))
      << "typed as a pupil may: small letters, blanks around";
  smith_->Send("PUT", "/api/classes/" + std::to_string(id), json{{"open", false}},
               smith_->Teacher());
  for (const std::string& wrong : {code, std::string("ZZZZZZ"), std::string("")}) {
    auto refused = list(wrong);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 404) << "a closed class, an unknown code, none: " << wrong;
    EXPECT_EQ(refused->body.find("Ann"), std::string::npos);
  }
}

TEST_F(HubApiTest, ReadingNarrowsByDatePupilAndOperation) {
  const JoinedClass joined = ClassWithPupil("Ann");
  const std::string bob = smith_->Join(joined.code, "Bob");
  json monday = SampleRow(1), tuesday = SampleRow(2), divide = SampleRow(3);
  monday["date"] = "2026-12-21", tuesday["date"] = "2026-12-22";
  divide["date"] = "2026-12-22", divide["operation"] = "Divide";
  divide["asked"] = json::array();
  PostRows(joined.token, {monday, tuesday});
  PostRows(bob, {divide});

  const auto ids = [&](const std::string& query) {
    std::vector<std::string> found;
    for (const json& row : ReadRows(joined.id, query)) found.push_back(row["id"]);
    return found;
  };
  const std::string one = monday["id"], two = tuesday["id"], three = divide["id"];
  EXPECT_EQ(ids(""), (std::vector{one, two, three}));
  EXPECT_EQ(ids("?from=2026-12-22"), (std::vector{two, three}));
  EXPECT_EQ(ids("?to=2026-12-21"), (std::vector{one}));
  EXPECT_EQ(ids("?pupil=Bob"), (std::vector{three}));
  EXPECT_EQ(ids("?operation=Add&from=2026-12-22"), (std::vector{two}));
  auto bad = smith_->Get("/api/classes/" + std::to_string(joined.id) + "/results?from=22.12.2026",
                         smith_->Teacher());
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
}

TEST_F(HubApiTest, ARowSentAgainIsStoredOnce) {
  const JoinedClass joined = ClassWithPupil();
  EXPECT_EQ(BodyOf(PostRows(joined.token, {SampleRow(1), SampleRow(2)})),
            (json{{"stored", 2}, {"already", 0}}));
  // The sender did not hear the answer and sends both again, with a new one and one twice.
  EXPECT_EQ(
      BodyOf(PostRows(joined.token, {SampleRow(1), SampleRow(2), SampleRow(3), SampleRow(3)})),
      (json{{"stored", 1}, {"already", 3}}));
  // An id in capitals is the same UUID.
  json shouted = SampleRow(1);
  shouted["id"] = "00000000-0000-4000-8000-000000000001";
  EXPECT_EQ(BodyOf(PostRows(joined.token, {shouted})), (json{{"stored", 0}, {"already", 1}}));
  EXPECT_EQ(ReadRows(joined.id).size(), 3u);
}

TEST_F(HubApiTest, ATermOfRowsIsReadWholeAndInOrderAcrossPages) {
  const JoinedClass joined = ClassWithPupil();
  std::vector<std::string> sent;
  for (int request = 0; request < 5; ++request) {
    std::vector<json> rows;
    for (int i = 0; i < 500; ++i) {
      json row = SampleRow(request * 500 + i);
      row.erase("asked");
      // Rows of one date, time and pupil: only the id orders them, across a page's end too.
      rows.push_back(row);
      sent.push_back(row["id"]);
    }
    ASSERT_EQ(BodyOf(PostRows(joined.token, rows))["stored"], 500);
  }
  const json read = ReadRows(joined.id);
  std::vector<std::string> ids;
  for (const json& row : read) ids.push_back(row["id"]);
  EXPECT_EQ(ids, sent);
  auto csv =
      smith_->Get("/api/classes/" + std::to_string(joined.id) + "/results.csv", smith_->Teacher());
  ASSERT_TRUE(csv);
  EXPECT_EQ(std::count(csv->body.begin(), csv->body.end(), '\n'), 2501);
}

TEST_F(HubApiTest, ATeacherReachesOnlyTheirOwnClasses) {
  const JoinedClass joined = ClassWithPupil();
  PostRows(joined.token, {SampleRow(1)});
  HubClient jones(hub_->port());
  jones.Login("Mr Jones", kPassword);
  const std::string path = "/api/classes/" + std::to_string(joined.id);

  EXPECT_EQ(BodyOf(jones.Get("/api/classes", jones.Teacher())), (json{{"classes", json::array()}}));
  for (const std::string tail : {"/results", "/results.csv", "/roster"}) {
    auto result = jones.Get(path + tail, jones.Teacher());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404) << tail;
    EXPECT_EQ(result->body.find("Ann"), std::string::npos) << tail;
  }
  auto roster = jones.Send("PUT", path + "/roster", json{{"pupils", {"Eve"}}}, jones.Teacher());
  auto close = jones.Send("PUT", path, json{{"open", false}}, jones.Teacher());
  ASSERT_TRUE(roster && close);
  EXPECT_EQ(roster->status, 404);
  EXPECT_EQ(close->status, 404);
  EXPECT_EQ(smith_->Join(joined.code, "Cy").size(), 43u) << "the class is still open";
}

TEST_F(HubApiTest, APupilTokenOnlyPostsResults) {
  const JoinedClass joined = ClassWithPupil();
  const std::string path = "/api/classes/" + std::to_string(joined.id);
  HubClient pupil(hub_->port());
  const httplib::Headers bearer = HubClient::Pupil(joined.token);
  const httplib::Headers as_cookie{{"Cookie", "qd_session=" + joined.token}};
  for (const auto& headers : {bearer, as_cookie}) {
    for (const std::string tail : {"", "/results", "/results.csv", "/roster"}) {
      auto result = pupil.Get(tail.empty() ? "/api/classes" : path + tail, headers);
      ASSERT_TRUE(result);
      EXPECT_EQ(result->status, 401) << tail;
    }
    auto made = pupil.Send("POST", "/api/classes", json{{"name", "mine"}}, headers);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->status, headers.count("Cookie") ? 401 : 403);
  }
  // A teacher's session is no pupil token.
  const std::string session = smith_->Teacher().begin()->second.substr(strlen("qd_session="));
  auto posted = PostRows(session, {SampleRow(1)});
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 401);
}

TEST_F(HubApiTest, JoiningNeedsAnOpenCodeAndARosterNameWhenTheRosterLimitsIt) {
  const auto [id, code] = smith_->AddClass("4B");
  const std::string path = "/api/classes/" + std::to_string(id);
  const auto join = [&](const std::string& with_code, const std::string& pupil) {
    auto result = smith_->Send("POST", "/api/join", json{{"code", with_code}, {"pupil", pupil}});
    return result ? result->status : -1;
  };
  std::string lower = code;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(join(" " + lower + " ", "Ann"), 200) << "a code is forgiven small letters and blanks";
  EXPECT_EQ(join("ZZZZZZ" == code ? "YYYYYY" : "ZZZZZZ", "Ann"), 404);
  EXPECT_EQ(join("", "Ann"), 404);

  smith_->Send("PUT", path + "/roster", json{{"pupils", {"Ann", " Bob "}}, {"roster_only", true}},
               smith_->Teacher());
  EXPECT_EQ(join(code, "Bob"), 200);
  EXPECT_EQ(join(code, "Eve"), 403);
  EXPECT_EQ(BodyOf(smith_->Get(path + "/roster", smith_->Teacher())),
            (json{{"pupils", {"Ann", "Bob"}}, {"roster_only", true}}));

  smith_->Send("PUT", path, json{{"open", false}}, smith_->Teacher());
  EXPECT_EQ(join(code, "Ann"), 404) << "a closed code lets nobody join";
  smith_->Send("PUT", path, json{{"open", true}}, smith_->Teacher());
  EXPECT_EQ(join(code, "Ann"), 200);
}

TEST_F(HubApiTest, LoginSetsAStrictHttpOnlyCookieAndLogoutEndsTheSession) {
  HubClient teacher(hub_->port());
  const std::string cookie = teacher.Login("Mr Jones", kPassword);
  EXPECT_NE(cookie.find("; HttpOnly"), std::string::npos) << cookie;
  EXPECT_NE(cookie.find("; SameSite=Strict"), std::string::npos) << cookie;
  EXPECT_EQ(cookie.find("Secure"), std::string::npos) << "plain HTTP: " << cookie;
  auto listed = teacher.Get("/api/classes", teacher.Teacher());
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->status, 200);
  auto out = teacher.Send("POST", "/api/logout", std::string(), teacher.Teacher());
  ASSERT_TRUE(out);
  EXPECT_EQ(out->status, 200);
  auto after = teacher.Get("/api/classes", teacher.Teacher());
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 401);
}

// One refused request: what is sent and the status and words of the answer.
struct Refusal {
  const char* name;
  const char* method;
  const char* path;  // {id} is the class's id
  std::string body;  // JSON text
  enum Who { Nobody, Teacher, Pupil } who;
  const char* origin;  // nullptr: the hub's own
  int status;
  const char* words;  // in the error
};

json Rows(std::size_t count) {
  json rows = json::array();
  for (std::size_t i = 0; i < count; ++i) rows.push_back(SampleRow(static_cast<int>(i)));
  return rows;
}

std::string RowsWith(const char* field, const json& value) {
  json row = SampleRow(7);
  if (value.is_null() && std::string(field) != "seconds") {
    row.erase(field);
  } else {
    row[field] = value;
  }
  return json{{"rows", json::array({SampleRow(6), row})}}.dump();
}

const Refusal kRefusals[] = {
    {"WrongPassword", "POST", "/api/login", R"({"name":"Ms Smith","password":"wrong"})",
     Refusal::Nobody, nullptr, 401, "wrong name or password"},
    {"UnknownTeacher", "POST", "/api/login", R"({"name":"Nobody","password":"correct horse"})",
     Refusal::Nobody, nullptr, 401, "wrong name or password"},
    {"LoginFromAnotherSite", "POST", "/api/login",
     R"({"name":"Ms Smith","password":"correct horse"})", Refusal::Nobody, "https://evil.example",
     403, "another site"},
    {"MalformedLogin", "POST", "/api/login", "{name:", Refusal::Nobody, nullptr, 400, "JSON"},
    {"ClassesWithoutSession", "GET", "/api/classes", "", Refusal::Nobody, nullptr, 401, "log in"},
    {"NewClassWithoutCookie", "POST", "/api/classes", R"({"name":"5A"})", Refusal::Nobody, nullptr,
     403, "session cookie"},
    {"NewClassFromAnotherSite", "POST", "/api/classes", R"({"name":"5A"})", Refusal::Teacher,
     "http://127.0.0.1:1", 403, "another site"},
    {"RosterFromAnotherSite", "PUT", "/api/classes/{id}/roster", R"({"pupils":[]})",
     Refusal::Teacher, "null", 403, "another site"},
    {"ClassNameTooLong", "POST", "/api/classes", json{{"name", std::string(61, 'x')}}.dump(),
     Refusal::Teacher, nullptr, 400, "name is longer than 60"},
    {"RosterNameTooLong", "PUT", "/api/classes/{id}/roster",
     json{{"pupils", {"Ann", std::string(41, 'x')}}}.dump(), Refusal::Teacher, nullptr, 400,
     "pupils[1] is longer than 40"},
    {"RosterNotAList", "PUT", "/api/classes/{id}/roster", R"({"pupils":"Ann"})", Refusal::Teacher,
     nullptr, 400, "pupils must be a list"},
    {"UnknownClass", "GET", "/api/classes/999999/results", "", Refusal::Teacher, nullptr, 404,
     "no class 999999"},
    {"DeleteClasses", "DELETE", "/api/classes", "", Refusal::Teacher, nullptr, 405, "GET, POST"},
    {"GetResults", "GET", "/api/results", "", Refusal::Pupil, nullptr, 405, "POST"},
    {"PatchRoster", "PATCH", "/api/classes/{id}/roster", "{}", Refusal::Teacher, nullptr, 405,
     "GET, PUT"},
    {"NoSuchAddress", "GET", "/api/nothing", "", Refusal::Teacher, nullptr, 404, "nothing"},
    {"ResultsWithoutToken", "POST", "/api/results", Rows(1).dump(), Refusal::Nobody, nullptr, 401,
     "pupil's token"},
    {"ResultsMalformed", "POST", "/api/results", R"({"rows":[)", Refusal::Pupil, nullptr, 400,
     "JSON"},
    {"ResultsNotAnObject", "POST", "/api/results", R"([1,2])", Refusal::Pupil, nullptr, 400,
     "JSON object"},
    {"TooManyRows", "POST", "/api/results", json{{"rows", Rows(501)}}.dump(), Refusal::Pupil,
     nullptr, 413, "at most 500 rows"},
    {"BodyOver256KiB", "POST", "/api/results",
     json{{"rows", Rows(1)}, {"pad", std::string(256 * 1024, 'x')}}.dump(), Refusal::Pupil, nullptr,
     413, "256 KiB"},
    {"RowWithoutId", "POST", "/api/results", RowsWith("id", nullptr), Refusal::Pupil, nullptr, 400,
     "rows[1].id is missing"},
    {"RowIdNotAUuid", "POST", "/api/results", RowsWith("id", "1; DROP TABLE results"),
     Refusal::Pupil, nullptr, 400, "rows[1].id must be a UUID"},
    {"RowDateNotOfTheCalendar", "POST", "/api/results", RowsWith("date", "2026-02-30"),
     Refusal::Pupil, nullptr, 400, "rows[1].date"},
    {"RowOperationUnknown", "POST", "/api/results", RowsWith("operation", "add"), Refusal::Pupil,
     nullptr, 400, "rows[1].operation"},
    {"RowQuizModeFour", "POST", "/api/results", RowsWith("quiz_mode", 4), Refusal::Pupil, nullptr,
     400, "rows[1].quiz_mode"},
    {"RowSetEleven", "POST", "/api/results", RowsWith("set", 11), Refusal::Pupil, nullptr, 400,
     "rows[1].set"},
    {"RowScoreOver100", "POST", "/api/results", RowsWith("score", 100.5), Refusal::Pupil, nullptr,
     400, "rows[1].score"},
    {"RowRightOverProblems", "POST", "/api/results", RowsWith("right", 3), Refusal::Pupil, nullptr,
     400, "rows[1].right"},
    {"RowSecondsOutsideSpeedTest", "POST", "/api/results", RowsWith("seconds", 12), Refusal::Pupil,
     nullptr, 400, "rows[1].seconds"},
    {"RowMissedTooLong", "POST", "/api/results", RowsWith("missed", std::string(4001, '1')),
     Refusal::Pupil, nullptr, 400, "rows[1].missed is longer than 4000"},
    {"RowMissedWithControl", "POST", "/api/results", RowsWith("missed", "7+5=12\n"), Refusal::Pupil,
     nullptr, 400, "rows[1].missed holds a control character"},
    {"RowAskedSign", "POST", "/api/results",
     RowsWith("asked", json::parse(R"([{"top":7,"sign":"*","bottom":8,"answer":56,"tries":1,
                                        "right":true,"seconds":2.4}])")),
     Refusal::Pupil, nullptr, 400, "rows[1].asked[0].sign"},
    {"RowAskedTries", "POST", "/api/results",
     RowsWith("asked", json::parse(R"([{"top":7,"sign":"x","bottom":8,"answer":56,"tries":-1,
                                        "right":true,"seconds":2.4}])")),
     Refusal::Pupil, nullptr, 400, "rows[1].asked[0].tries"},
    {"JoinPupilTooLong", "POST", "/api/join",
     json{{"code", "ABCDEF"}, {"pupil", std::string(41, 'x')}}.dump(), Refusal::Nobody, nullptr,
     400, "pupil is longer than 40"},
    {"JoinPupilBlank", "POST", "/api/join", R"({"code":"ABCDEF","pupil":"   "})", Refusal::Nobody,
     nullptr, 400, "pupil is empty"},
    {"JoinUnknownCode", "POST", "/api/join", R"({"code":"ABCDEF","pupil":"Ann"})", Refusal::Nobody,
     nullptr, 404, "no open class"},
};

class HubRefusalTest : public HubApiTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(HubRefusalTest, IsAnsweredWithItsStatusAndNothingIsStored) {
  const Refusal& refusal = GetParam();
  const JoinedClass joined = ClassWithPupil();
  httplib::Headers headers;
  if (refusal.who == Refusal::Teacher) headers = smith_->Teacher();
  if (refusal.who == Refusal::Pupil) headers = HubClient::Pupil(joined.token);
  if (refusal.origin) headers.emplace("Origin", refusal.origin);
  std::string path = refusal.path;
  if (const auto at = path.find("{id}"); at != std::string::npos) {
    path.replace(at, 4, std::to_string(joined.id));
  }
  auto result = smith_->Send(refusal.method, path, refusal.body, headers);
  ASSERT_TRUE(result) << "no answer";
  EXPECT_EQ(result->status, refusal.status) << result->body;
  const json body = BodyOf(result);
  ASSERT_TRUE(body.is_object() && body.contains("error")) << result->body;
  EXPECT_NE(body["error"].get<std::string>().find(refusal.words), std::string::npos)
      << body["error"];
  EXPECT_EQ(ReadRows(joined.id), json::array()) << "a refused request stores nothing";
  EXPECT_EQ(BodyOf(smith_->Get("/api/classes", smith_->Teacher()))["classes"].size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Every, HubRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& refusal) { return std::string(refusal.param.name); });

TEST_F(HubApiTest, ValuesThatLookLikeSqlAreStoredExactly) {
  const std::string pupil = "Robert'); DROP TABLE results;--";
  const auto [id, code] = smith_->AddClass("4B\"; DELETE FROM classes; --");
  const std::string token = smith_->Join(code, pupil);
  json row = SampleRow(1);
  row["missed"] = "7+5=12 ' OR '1'='1 \"quoted\", comma";
  EXPECT_EQ(BodyOf(PostRows(token, {row})), (json{{"stored", 1}, {"already", 0}}));
  EXPECT_EQ(ReadRows(id, "?asked=true"), json::array({WithPupil(row, pupil)}));
  EXPECT_EQ(BodyOf(smith_->Get("/api/classes", smith_->Teacher()))["classes"][0]["name"],
            "4B\"; DELETE FROM classes; --");
  auto csv = smith_->Get("/api/classes/" + std::to_string(id) + "/results.csv", smith_->Teacher());
  ASSERT_TRUE(csv);
  EXPECT_NE(csv->body.find(",\"7+5=12 ' OR '1'='1 \"\"quoted\"\", comma\","), std::string::npos)
      << csv->body;
}

TEST_F(HubApiTest, NamesAreCheckedInCharactersOfWellFormedUtf8) {
  const auto [id, code] = smith_->AddClass("4B");
  const auto join = [&](const std::string& body) {
    auto result = smith_->Send("POST", "/api/join", body);
    return result ? result->status : -1;
  };
  std::string forty;  // forty characters of two bytes each: eighty bytes
  for (int i = 0; i < 40; ++i) forty += "\xC3\xA9";
  EXPECT_EQ(join(json{{"code", code}, {"pupil", forty}}.dump()), 200);
  EXPECT_EQ(join(json{{"code", code}, {"pupil", forty + "e"}}.dump()), 400);
  EXPECT_EQ(join("{\"code\":\"" + code + "\",\"pupil\":\"Ann\xC3\"}"), 400) << "a cut sequence";
  EXPECT_EQ(join("{\"code\":\"" + code + "\",\"pupil\":\"\xC0\xAF\"}"), 400) << "an overlong form";
  EXPECT_EQ(join("{\"code\":\"" + code + "\",\"pupil\":\"\\ud800\"}"), 400) << "a lone surrogate";
  EXPECT_EQ(join(json{{"code", code}, {"pupil", "Ann\tLee"}}.dump()), 400);

  const std::string token = smith_->Join(code, forty);
  json row = SampleRow(1);
  row["missed"] =
      "7\xC3\x97"
      "8=56";
  PostRows(token, {row});
  EXPECT_EQ(ReadRows(id, "?asked=true"), json::array({WithPupil(row, forty)}));
}

TEST_F(HubApiTest, FiveFailedLoginsOfANameInAMinuteAreFollowedBy429) {
  HubClient guesser(hub_->port());
  const auto login = [&](const std::string& password) {
    auto result =
        guesser.Send("POST", "/api/login", json{{"name", "Mr Jones"}, {"password", password}});
    return result ? result->status : -1;
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(login("guess " + std::to_string(i)), 401);
  EXPECT_EQ(login("guess 5"), 429);
  EXPECT_EQ(login(kPassword), 429) << "even the right password waits out the minute";
}

TEST_F(HubApiTest, ServesTheBrowserBuildWithTheIsolationHeaders) {
  auto page = smith_->Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, kIndexPage);
  EXPECT_EQ(page->get_header_value("Cross-Origin-Opener-Policy"), "same-origin");
  EXPECT_EQ(page->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
  // The marks by which the page knows the hub's (web/index.html).
  EXPECT_EQ(page->get_header_value("Server-Timing"), "quizdrill-hub");
  EXPECT_EQ(page->get_header_value("X-QuizDrill-Hub"), "1");
  auto health = smith_->Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  auto missing = smith_->Get("/hub.db");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404) << "only the browser folder is served";
}

// Behind a reverse proxy at 127.0.0.1: the client's address is the proxy's X-Forwarded-For.
class HubBehindProxyTest : public HubApiTest {
  std::vector<std::string> ExtraArgs() const override { return {"--trusted-proxy", "127.0.0.1"}; }
};

TEST_F(HubBehindProxyTest, FailedLoginsAreCountedPerClientAddress) {
  HubClient proxy(hub_->port());
  const auto login = [&](const std::string& name, const std::string& password,
                         const std::string& client) {
    auto result = proxy.Send("POST", "/api/login", json{{"name", name}, {"password", password}},
                             {{"X-Forwarded-For", "10.0.0.99, " + client}});
    return result ? result->status : -1;
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(login("Guess " + std::to_string(i), "x", "10.0.0.7"), 401);
  EXPECT_EQ(login("Mr Jones", kPassword, "10.0.0.7"), 429) << "that address waits";
  EXPECT_EQ(login("Mr Jones", kPassword, "10.0.0.8"), 200) << "another address does not";
}

TEST_F(HubBehindProxyTest, TheCookieIsSecureWhenTheProxySpeaksHttps) {
  HubClient proxy(hub_->port());
  auto result =
      proxy.Send("POST", "/api/login", json{{"name", "Mr Jones"}, {"password", kPassword}},
                 {{"X-Forwarded-Proto", "https"}});
  ASSERT_TRUE(result);
  EXPECT_NE(result->get_header_value("Set-Cookie").find("; Secure"), std::string::npos);
}

}  // namespace
}  // namespace qd::hub::test

namespace qd::hub::test {
namespace {

TEST(HubTls, ServesHttpsWithASecureCookieAndRefusesAKeyThatIsNotTheCertificates) {
  HubPlace place;
  if (!MakeCertificate(place.folder(), "hub") || !MakeCertificate(place.folder(), "other")) {
    GTEST_SKIP() << "no openssl command to make a certificate with";
  }
  AddTeacher(place, "Ms Smith", kPassword);
  const std::string cert = (place.folder() / "hub.pem").string();
  std::vector<std::string> mismatched{"serve",
                                      "--port",
                                      "0",
                                      "--tls-cert",
                                      cert,
                                      "--tls-key",
                                      (place.folder() / "other.key").string()};
  for (const std::string& arg : place.StoreArgs()) mismatched.push_back(arg);
  const CommandResult refused = RunHubCommand(mismatched);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("cannot use the certificate"), std::string::npos) << refused.err;

  HubProcess hub(place, {"--tls-cert", cert, "--tls-key", (place.folder() / "hub.key").string()});
  EXPECT_NE(hub.Output().find("serving on https://127.0.0.1:"), std::string::npos);
  httplib::SSLClient client("127.0.0.1", hub.port());
  client.enable_server_certificate_verification(false);
  auto login =
      client.Post("/api/login", {{"Origin", "https://127.0.0.1:" + std::to_string(hub.port())}},
                  json{{"name", "Ms Smith"}, {"password", kPassword}}.dump(), "application/json");
  ASSERT_TRUE(login) << "no answer over TLS";
  EXPECT_EQ(login->status, 200);
  EXPECT_NE(login->get_header_value("Set-Cookie").find("; Secure"), std::string::npos);
}

}  // namespace
}  // namespace qd::hub::test
