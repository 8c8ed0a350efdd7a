// quizdrill-hub's commands run as a school's admin runs them: teachers, backup, export, and two
// hubs on one database.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "hub_process.h"

namespace qd::hub::test {
namespace {

using nlohmann::json;

CommandResult RunIn(const HubPlace& place, std::vector<std::string> args,
                    const std::string& input = "") {
  for (const std::string& arg : place.StoreArgs()) args.push_back(arg);
  return RunHubCommand(args, input);
}

TEST(HubCommands, HelpVersionAndUsageErrors) {
  const CommandResult help = RunHubCommand({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* word : {"serve", "teacher add NAME", "backup FILE", "--database URL",
                           "--password-stdin", "--trusted-proxy ADDR"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(RunHubCommand({"--version"}).out, "quizdrill-hub " QD_VERSION "\n");
  struct Case {
    std::vector<std::string> args;
    const char* words;
  };
  for (const Case& bad :
       {Case{{}, "a command is needed"}, Case{{"teach"}, "unknown command"},
        Case{{"teacher", "add"}, "teacher add needs NAME"},
        Case{{"serve", "--port"}, "--port needs a value"},
        Case{{"serve", "--colour"}, "unknown option"},
        Case{{"teacher", "list", "--port", "80"}, "--port does not go with"},
        Case{{"export"}, "export needs --class"}, Case{{"backup", "a", "b"}, "unexpected \"b\""}}) {
    const CommandResult result = RunHubCommand(bad.args);
    EXPECT_EQ(result.status, 2) << bad.words;
    EXPECT_NE(result.err.find(bad.words), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

TEST(HubCommands, TeachersAreAddedListedGivenNewPasswordsAndRemoved) {
  HubPlace place;
  AddTeacher(place, "Ms Smith", "first password");
  AddTeacher(place, "Mr Jones", "first password");
  EXPECT_EQ(RunIn(place, {"teacher", "list"}).out, "Mr Jones\nMs Smith\n");
  const CommandResult again =
      RunIn(place, {"teacher", "add", "Ms Smith", "--password-stdin"}, "other password\n");
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("already"), std::string::npos);
  const CommandResult short_one =
      RunIn(place, {"teacher", "add", "Mr Short", "--password-stdin"}, "seven7\n");
  EXPECT_EQ(short_one.status, 1);
  EXPECT_NE(short_one.err.find("at least 8 characters"), std::string::npos);
  const CommandResult no_terminal = RunIn(place, {"teacher", "add", "Mr Tty"}, "whatever1\n");
  EXPECT_EQ(no_terminal.status, 1);
  EXPECT_NE(no_terminal.err.find("--password-stdin"), std::string::npos);

  HubProcess hub(place);
  HubClient client(hub.port());
  client.Login("Ms Smith", "first password");
  EXPECT_EQ(RunIn(place, {"teacher", "passwd", "Ms Smith", "--password-stdin"}, "second password\n")
                .status,
            0);
  auto old_session = client.Get("/api/classes", client.Teacher());
  ASSERT_TRUE(old_session);
  EXPECT_EQ(old_session->status, 401) << "a new password ends the old sessions";
  auto old_password =
      client.Send("POST", "/api/login", json{{"name", "Ms Smith"}, {"password", "first password"}});
  ASSERT_TRUE(old_password);
  EXPECT_EQ(old_password->status, 401);
  client.Login("Ms Smith", "second password");

  EXPECT_EQ(RunIn(place, {"teacher", "remove", "Mr Jones"}).status, 0);
  EXPECT_EQ(RunIn(place, {"teacher", "remove", "Mr Jones"}).status, 1);
  EXPECT_EQ(RunIn(place, {"teacher", "list"}).out, "Ms Smith\n");
}

TEST(HubCommands, ExportWritesTheClassAsCsvAndOutlivesItsTeacher) {
  HubPlace place;
  AddTeacher(place, "Ms Smith", "correct horse");
  HubProcess hub(place);
  HubClient client(hub.port());
  client.Login("Ms Smith", "correct horse");
  const auto [id, code] = client.AddClass("4B");
  const std::string token = client.Join(code, "Ann, \"the\" first");
  client.Send("POST", "/api/results", json{{"rows", json::array({SampleRow(1)})}},
              HubClient::Pupil(token));
  const std::string expected =
      "date,time,pupil,operation,quiz_mode,set,problems,right,score,seconds,missed,class\r\n"
      "2026-12-21,09:31:05,\"Ann, \"\"the\"\" first\",Add,1,1,2,1,50.0,,7+5=12," +
      code + "\r\n";
  auto csv = client.Get("/api/classes/" + std::to_string(id) + "/results.csv", client.Teacher());
  ASSERT_TRUE(csv);
  EXPECT_EQ(csv->body, expected);

  EXPECT_EQ(RunIn(place, {"teacher", "remove", "Ms Smith"}).status, 0);
  std::string lower = code;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(RunIn(place, {"export", "--class", lower}).out, expected);
  const auto out = place.folder() / "4b.csv";
  EXPECT_EQ(RunIn(place, {"export", "--class", code, "--out", out.string()}).status, 0);
  std::ifstream file(out, std::ios::binary);
  std::stringstream written;
  written << file.rdbuf();
  EXPECT_EQ(written.str(), expected);
  const CommandResult unknown = RunIn(place, {"export", "--class", "ZZZZZ"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("no class has the code ZZZZZ"), std::string::npos);
}

TEST(HubCommands, ImportTakesEachRowOfAResultsFileOnceWithItsPupil) {
  // Given a class with Ann joined, and a desktop folder's RESULTS.CSV: an old row of eleven
  // columns, new rows with their problems asked, a name kept from spreadsheets, and rows that
  // cannot be taken
  HubPlace place;
  AddTeacher(place, "Ms Smith", "correct horse");
  HubProcess hub(place);
  HubClient client(hub.port());
  client.Login("Ms Smith", "correct horse");
  const auto [id, code] = client.AddClass("4B");
  client.Join(code, "Ann");
  const auto csv = place.folder() / "RESULTS.CSV";
  std::ofstream(csv, std::ios::binary)
      << "date,time,pupil,operation,quiz_mode,set,problems,right,score,seconds,missed\r\n"
         "2025-06-01,10:00:00,Ann,Add,1,total,10,10,100.0,,\r\n"
         "2026-12-21,09:31:05,Bob,Subtract,3,1,3,1,33.3,41,9-3=6 8-2=6,7-5:1 9-3:2 8-2:x,"
         "Upper 1-9 Lower 1-9\r\n"
         "2026-12-21,09:32:00,'=Eve,Divide,1,total,1,1,100.0,,,12/4:1,Upper 1-12 Lower 1-4\r\n"
         "2026-12-21,09:33:00,,Add,1,1,1,1,100.0,,,\r\n"
         "2026-12-21,09:34:00,Cy,Add,1,1,1,1,250.0,,,\r\n"
         "cut short,Ann\r\n";
  // When it is imported twice
  const CommandResult first = RunIn(place, {"import", "--class", code, csv.string()});
  const CommandResult second = RunIn(place, {"import", "--class", code, csv.string()});
  // Then the three good rows are stored once, with their pupils and problems, and the others
  // are said with why
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find(": 3 rows stored in 4B, 0 already there, 3 left out:"),
            std::string::npos)
      << first.out;
  EXPECT_NE(first.out.find("row 5: no pupil's name"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("row 6: score must be"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("row 7: it has 2 fields, not 11"), std::string::npos) << first.out;
  EXPECT_NE(second.out.find(": 0 rows stored in 4B, 3 already there"), std::string::npos)
      << second.out;
  auto stored =
      client.Get("/api/classes/" + std::to_string(id) + "/results?asked=true", client.Teacher());
  ASSERT_TRUE(stored);
  const json rows = BodyOf(stored)["rows"];
  ASSERT_EQ(rows.size(), 3u) << rows.dump();
  EXPECT_EQ(rows[0]["pupil"], "Ann");
  EXPECT_FALSE(rows[0].contains("asked")) << "an old row has no problems asked";
  EXPECT_EQ(rows[1]["pupil"], "Bob");
  EXPECT_EQ(rows[1]["seconds"], 41);
  EXPECT_EQ(
      rows[1]["asked"],
      json::parse(R"([{"top":7,"sign":"-","bottom":5,"answer":2,"tries":1,"right":true,"seconds":0},
              {"top":9,"sign":"-","bottom":3,"answer":6,"tries":2,"right":true,"seconds":0},
              {"top":8,"sign":"-","bottom":2,"answer":6,"tries":0,"right":false,"seconds":0}])"));
  EXPECT_EQ(rows[2]["pupil"], "=Eve") << "the apostrophe that kept it from spreadsheets is gone";
  EXPECT_EQ(rows[2]["asked"][0]["answer"], 3);

  const CommandResult nowhere = RunIn(place, {"import", "--class", code, "no-such.csv"});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_NE(nowhere.err.find("cannot read no-such.csv"), std::string::npos) << nowhere.err;
  EXPECT_EQ(RunIn(place, {"import", csv.string()}).status, 2) << "--class is needed";
}

TEST(HubCommands, BackupWhileServingIsADatabaseAHubCanOpen) {
  HubPlace place;
  if (place.postgres()) GTEST_SKIP() << "a PostgreSQL database is backed up with pg_dump";
  AddTeacher(place, "Ms Smith", "correct horse");
  HubProcess hub(place);
  HubClient client(hub.port());
  client.Login("Ms Smith", "correct horse");
  const auto [id, code] = client.AddClass("4B");
  const std::string token = client.Join(code, "Ann");
  client.Send("POST", "/api/results", json{{"rows", json::array({SampleRow(1), SampleRow(2)})}},
              HubClient::Pupil(token));

  const auto copy = place.folder() / "copy";
  std::filesystem::create_directory(copy);
  const CommandResult backup = RunIn(place, {"backup", (copy / "hub.db").string()});
  ASSERT_EQ(backup.status, 0) << backup.err;
  const CommandResult exported =
      RunHubCommand({"export", "--class", code, "--folder", copy.string()});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(std::count(exported.out.begin(), exported.out.end(), '\n'), 3) << exported.out;
  EXPECT_EQ(RunHubCommand({"teacher", "list", "--folder", copy.string()}).out, "Ms Smith\n");
}

TEST(HubCommands, TwoHubsOnOneDatabaseTakeResultsAtOnceAndBothSeeAll) {
  HubPlace place;
  AddTeacher(place, "Ms Smith", "correct horse");
  HubProcess first(place), second(place);
  HubClient at_first(first.port()), at_second(second.port());
  at_first.Login("Ms Smith", "correct horse");
  at_second.Login("Ms Smith", "correct horse");
  const auto [id, code] = at_first.AddClass("4B");
  constexpr int kPupils = 8, kRowsEach = 25;
  std::vector<std::thread> pupils;
  for (int p = 0; p < kPupils; ++p) {
    pupils.emplace_back([&, p, port = p % 2 ? second.port() : first.port(), code = code] {
      HubClient pupil(port);
      const std::string token = pupil.Join(code, "Pupil " + std::to_string(p));
      for (int r = 0; r < kRowsEach; ++r) {
        auto result = pupil.Send("POST", "/api/results",
                                 json{{"rows", json::array({SampleRow(p * 1000 + r)})}},
                                 HubClient::Pupil(token));
        EXPECT_TRUE(result && result->status == 200);
      }
    });
  }
  for (std::thread& pupil : pupils) pupil.join();
  for (HubClient* client : {&at_first, &at_second}) {
    auto read = client->Get("/api/classes/" + std::to_string(id) + "/results", client->Teacher());
    ASSERT_TRUE(read);
    EXPECT_EQ(BodyOf(read)["rows"].size(), static_cast<std::size_t>(kPupils * kRowsEach));
  }
}

TEST(HubCommands, AStopSignalEndsTheHubWithStatusZero) {
  HubPlace place;
  HubProcess hub(place);
  EXPECT_EQ(hub.Stop(), 0) << hub.Output();
}

}  // namespace
}  // namespace qd::hub::test
