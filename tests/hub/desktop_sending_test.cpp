// The desktop program in a folder joined to a class on a real hub: rows that wait while the hub
// is away go once it is back, each once, and a program killed at any moment loses none and
// doubles none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "hub_process.h"

extern char** environ;

namespace qd::hub::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One set of one problem, 7+5, answered right; back on the main screen after it.
constexpr const char* kDrill = "<Enter> x 1 2 <Space> ";
constexpr const char* kSetup =
    "\"Add\",1,1,1,5,1,0,0,5,5,7,7,1\r\n"
    "\"Subtract\",10,10,3,5,1,0,1234,0,9,0,9,55\r\n"
    "\"Multiply\",10,10,3,5,1,0,1234,0,9,0,9,100\r\n"
    "\"Divide\",10,10,3,5,1,0,1234,1,9,1,99,277\r\n"
    "\"Variety\",10,10,3,5,1,4,1234,0,9,0,9,100\r\n"
    "\"Color\",1\r\n";

// quizdrill --headless ARGS... in `folder`, started; its stderr to folder/stderr.txt.
pid_t StartProgram(const fs::path& folder, std::vector<std::string> args) {
  args.insert(args.begin(), {QD_PROGRAM_BINARY, "--headless", "--folder", folder.string()});
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  const std::string err = (folder / "stderr.txt").string();
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  for (std::string& word : args) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

struct ProgramRun {
  int status = -1;
  std::string err;
};

ProgramRun RunProgram(const fs::path& folder, const std::vector<std::string>& args) {
  const pid_t pid = StartProgram(folder, args);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(folder / "stderr.txt")};
}

class DesktopSending : public ::testing::Test {
 protected:
  void SetUp() override {
    AddTeacher(place_, "Ms Smith", kPassword);
    fs::create_directory(folder_);
    std::ofstream(folder_ / "QUIZDRIL.DAT", std::ios::binary) << kSetup;
  }

  // Starts the hub (again on the port it had, once it had one) and makes the class.
  void StartHub() {
    std::vector<std::string> args;
    if (port_ != 0) args = {"--port", std::to_string(port_)};
    hub_.emplace(place_, args);
    port_ = hub_->port();
    teacher_.emplace(port_);
    teacher_->Login("Ms Smith", kPassword);
    if (class_id_ == 0) std::tie(class_id_, code_) = teacher_->AddClass("4B");
  }

  std::string HubUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

  json HubRows() {
    auto result = teacher_->Get("/api/classes/" + std::to_string(class_id_) + "/results?asked=true",
                                teacher_->Teacher());
    EXPECT_TRUE(result && result->status == 200);
    return BodyOf(result)["rows"];
  }

  // The ids of the rows the outbox ever held.
  std::vector<std::string> OutboxIds() {
    std::vector<std::string> ids;
    std::istringstream lines(ReadAll(folder_ / "OUTBOX.TXT"));
    for (std::string line; std::getline(lines, line);) {
      const json value = json::parse(line, nullptr, false);
      if (value.is_object() && value.contains("row")) ids.push_back(value["row"]["id"]);
    }
    return ids;
  }

  int CsvRows() {
    const std::string csv = ReadAll(folder_ / "RESULTS.CSV");
    return std::max(0, static_cast<int>(std::count(csv.begin(), csv.end(), '\n')) - 1);
  }

  HubPlace place_;
  fs::path folder_ = place_.folder() / "desk";
  std::optional<HubProcess> hub_;
  std::optional<HubClient> teacher_;
  int port_ = 0;
  int64_t class_id_ = 0;
  std::string code_;
};

TEST_F(DesktopSending, RowsKeptWhileTheHubIsStoppedGoAtTheNextStartEachOnce) {
  // Given a class on a hub that is then stopped
  StartHub();
  hub_->Stop();
  // When the folder joins it and three drills are done
  ProgramRun first = RunProgram(
      folder_, {"--hub", HubUrl(), "--class", code_, "--pupil", "Ann", "--keys", kDrill});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.err.find("does not answer now: results wait until it does"), std::string::npos)
      << first.err;
  EXPECT_EQ(fs::status(folder_ / "QUIZDRIL.HUB").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write)
      << "the token file is the user's only";
  for (int run = 2; run <= 3; ++run) {
    ProgramRun later = RunProgram(folder_, {"--pupil", "Ann", "--keys", kDrill});
    ASSERT_EQ(later.status, 0) << later.err;
    EXPECT_NE(later.err.find(" results waiting to be sent"), std::string::npos) << later.err;
    EXPECT_EQ(later.err.find("does not answer"), std::string::npos)
        << "no network error once joined: " << later.err;
  }
  ASSERT_EQ(OutboxIds().size(), 6u) << "a set and the totals of each drill";
  // And the hub is started, and the program started without a drill, twice
  StartHub();
  ASSERT_EQ(RunProgram(folder_, {"--pupil", "Ann", "--keys", ""}).status, 0);
  ASSERT_EQ(RunProgram(folder_, {"--pupil", "Ann", "--keys", ""}).status, 0);
  // Then the hub holds the six rows once each, as Ann's, with their problems asked
  const json rows = HubRows();
  ASSERT_EQ(rows.size(), 6u) << rows.dump();
  std::set<std::string> ids;
  for (const json& row : rows) {
    ids.insert(row["id"]);
    EXPECT_EQ(row["pupil"], "Ann");
    ASSERT_EQ(row["asked"].size(), 1u) << row.dump();
    json asked = row["asked"][0];
    EXPECT_GE(asked["seconds"], 0.0);
    EXPECT_LT(asked["seconds"], 5.0);
    asked.erase("seconds");
    EXPECT_EQ(asked, json::parse(R"({"top":7,"sign":"+","bottom":5,"answer":12,"tries":1,
                                     "right":true})"));
  }
  EXPECT_EQ(ids.size(), 6u);
  EXPECT_EQ(ReadAll(folder_ / "OUTBOX.TXT"), "QUIZ DRILL outbox 1\n")
      << "all sent: the outbox is cut back";
}

TEST_F(DesktopSending, ARowSentButNotNotedIsSentAgainAndStoredOnce) {
  // Given a folder whose rows reached the hub, but whose program died before it noted that
  StartHub();
  ASSERT_EQ(RunProgram(folder_, {"--hub", HubUrl(), "--class", code_, "--pupil", "Ann", "--keys",
                                 std::string(kDrill) + kDrill})
                .status,
            0);
  ASSERT_EQ(HubRows().size(), 4u);
  // (the outbox as it was before the hub's answer was noted: the rows, no "sent" line)
  std::ostringstream unnoted;
  unnoted << "QUIZ DRILL outbox 1\n";
  const std::string lines = ReadAll(folder_ / "OUTBOX.TXT");
  EXPECT_EQ(lines, "QUIZ DRILL outbox 1\n") << "sent and cut back";
  // The rows as the hub has them, put back as waiting rows.
  for (const json& row : HubRows()) {
    json waiting = row;
    waiting.erase("pupil");
    unnoted << json{{"pupil", "Ann"}, {"row", waiting}}.dump() << "\n";
  }
  std::ofstream(folder_ / "OUTBOX.TXT", std::ios::binary) << unnoted.str();
  // When the program starts again
  ASSERT_EQ(RunProgram(folder_, {"--pupil", "Ann", "--keys", ""}).status, 0);
  // Then the hub still has each row once, and nothing waits
  EXPECT_EQ(HubRows().size(), 4u);
  EXPECT_EQ(ReadAll(folder_ / "OUTBOX.TXT"), "QUIZ DRILL outbox 1\n");
}

TEST_F(DesktopSending, ARowTheHubRefusesIsKeptAsideAndSaidAndTheOthersGo) {
  // Given a joined folder whose outbox holds a good row, one the hub will refuse, and another
  StartHub();
  ASSERT_EQ(RunProgram(folder_, {"--hub", HubUrl(), "--class", code_, "--keys", ""}).status, 0);
  json bad = SampleRow(2);
  bad["score"] = 250;
  std::ofstream(folder_ / "OUTBOX.TXT", std::ios::binary)
      << "QUIZ DRILL outbox 1\n"
      << json{{"pupil", "Ann"}, {"row", SampleRow(1)}}.dump() << "\n"
      << json{{"pupil", "Ann"}, {"row", bad}}.dump() << "\n"
      << json{{"pupil", "Bob"}, {"row", SampleRow(3)}}.dump() << "\n";
  // When the program starts, twice
  const ProgramRun first = RunProgram(folder_, {"--pupil", "Ann", "--keys", ""});
  const ProgramRun second = RunProgram(folder_, {"--pupil", "Ann", "--keys", ""});
  // Then the good rows are stored with their pupils, the bad one is kept aside and said
  const json rows = HubRows();
  ASSERT_EQ(rows.size(), 2u) << rows.dump();
  EXPECT_EQ(rows[0]["id"], SampleRow(1)["id"]);
  EXPECT_EQ(rows[0]["pupil"], "Ann");
  EXPECT_EQ(rows[1]["pupil"], "Bob");
  EXPECT_NE(first.err.find("1 result the hub refused is kept aside in OUTBOX.TXT (score must be"),
            std::string::npos)
      << first.err;
  EXPECT_NE(second.err.find("1 result the hub refused"), std::string::npos)
      << "said at every start while it is there: " << second.err;
  const std::string outbox = ReadAll(folder_ / "OUTBOX.TXT");
  EXPECT_NE(outbox.find("\"refused\":\"" + std::string(bad["id"]) + "\""), std::string::npos)
      << outbox;
}

TEST_F(DesktopSending, AProgramKilledAtAnyMomentLosesNoRowAndDoublesNone) {
  StartHub();
  ASSERT_EQ(
      RunProgram(folder_, {"--hub", HubUrl(), "--class", code_, "--pupil", "Ann", "--keys", ""})
          .status,
      0);
  std::string many;
  for (int i = 0; i < 200; ++i) many += kDrill;
  for (const int more_rows : {1, 4, 7}) {
    // When a program doing many drills is killed with SIGKILL once it kept some more rows (the
    // kill falls wherever the program then is: appending, sending, noting)
    const int before = CsvRows();
    const pid_t pid = StartProgram(folder_, {"--pupil", "Ann", "--keys", many});
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (CsvRows() < before + more_rows && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  // And started again
  const ProgramRun again = RunProgram(folder_, {"--pupil", "Ann", "--keys", ""});
  ASSERT_EQ(again.status, 0) << again.err;
  SCOPED_TRACE("the last start said: " + again.err + "\nthe outbox holds:\n" +
               ReadAll(folder_ / "OUTBOX.TXT"));
  // Then the hub has every row the outbox took, once, and at least every row of RESULTS.CSV
  // (a row goes to the outbox first: a kill between the two leaves it there alone)
  const json rows = HubRows();
  std::set<std::string> hub_ids;
  for (const json& row : rows) hub_ids.insert(row["id"]);
  EXPECT_EQ(hub_ids.size(), rows.size()) << "no row twice";
  EXPECT_TRUE(OutboxIds().empty()) << "everything sent, the outbox cut back";
  const int csv_rows = CsvRows();
  EXPECT_GT(csv_rows, 0) << "the kills came after some drills";
  EXPECT_GE(static_cast<int>(rows.size()), csv_rows);
  EXPECT_LE(static_cast<int>(rows.size()), csv_rows + 3) << "at most one row a kill";
}

}  // namespace
}  // namespace qd::hub::test
