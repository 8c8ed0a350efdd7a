// The outbox: rows kept for the class hub, what the hub said of them, and files it did not write.
#include "host/outbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace qd {
namespace {

using nlohmann::json;
using test::ReadFile;
using test::ScopedTempDir;
using test::WriteFile;

// The values are picked to exercise the conversions: 34265.5 seconds since midnight must become
// 09:31:05, 12 tries must be held at 9, and 2.25 seconds lies halfway between two tenths. The date
// goes in month first and comes out year first.
ResultEntry SampleEntry(int set, const std::string& pupil = "Ann") {
  DrillResult result{Operation::kAdd, QuizMode::kSpeedTest, set, 2, 1, 50.0f, 41, "8+6=14"};
  result.asked = {{7, '+', 5, 12, 1, true, 2.25}, {8, '+', 6, 14, 12, false, 9.0}};
  result.ranges = "Upper 1-9 Lower 1-9";
  return {result, pupil, "12-21-2026", 9 * 3600 + 31 * 60 + 5.5};
}

std::vector<std::string> WaitingIds(const OutboxContents& contents) {
  std::vector<std::string> ids;
  for (const WaitingRow& row : contents.waiting) ids.push_back(row.id);
  return ids;
}

TEST(Outbox, ARowIsTheRowTheHubTakes) {
  // Parsed and compared as JSON, so neither the order of the keys nor the spacing matters.
  const json line =
      json::parse(OutboxRowLine(SampleEntry(0, "Zoë"), "0f8fad5b-d9cb-469f-a165-70867728950e"));
  EXPECT_EQ(line["pupil"], "Zoë");
  EXPECT_EQ(line["row"], json::parse(R"({
    "id":"0f8fad5b-d9cb-469f-a165-70867728950e","date":"2026-12-21","time":"09:31:05",
    "operation":"Add","quiz_mode":3,"set":"total","problems":2,"right":1,"score":50.0,
    "seconds":41,"missed":"8+6=14",
    "asked":[{"top":7,"sign":"+","bottom":5,"answer":12,"tries":1,"right":true,"seconds":2.3},
             {"top":8,"sign":"+","bottom":6,"answer":14,"tries":9,"right":false,"seconds":9.0}]})"))
      << "the set as a word for the totals, seconds to one decimal, tries at most nine";
  // Set 0 stands for the totals and becomes a word; any other set here stays a number.
  const json set = json::parse(OutboxRowLine(SampleEntry(2), "x"))["row"];
  EXPECT_EQ(set["set"], 2);
  ResultEntry untimed = SampleEntry(1);
  // seconds is optional, and a result without it reads back as null.
  untimed.result.seconds.reset();
  EXPECT_TRUE(json::parse(OutboxRowLine(untimed, "x"))["row"]["seconds"].is_null());
}

TEST(Outbox, RowIdsAreRandomVersion4Uuids) {
  // The third group starts with the version digit 4, and the fourth with 8, 9, a or b for the
  // variant. regex_match needs the whole id to fit, so nothing may stand before or after it.
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> ids;
  for (int i = 0; i < 100; ++i) {
    const std::string id = NewRowId();
    EXPECT_TRUE(std::regex_match(id, uuid)) << id;
    ids.insert(id);
  }
  // The set drops duplicates, so 100 entries mean that no id came twice.
  EXPECT_EQ(ids.size(), 100u);
}

TEST(Outbox, RowsWaitUntilTheHubHasThemOrRefusedThem) {
  ScopedTempDir dir;
  OutboxFile outbox;
  // Keep returns the failure as text, and an empty one means the row was kept. NoteSent and
  // NoteRefused answer the same way.
  for (int set = 1; set <= 3; ++set) ASSERT_EQ(outbox.Keep(SampleEntry(set)), "");
  EXPECT_TRUE(ReadFile(kOutboxFile).starts_with(kOutboxHeader));
  struct stat st {};
  ASSERT_EQ(::stat(kOutboxFile, &st), 0);
  // 077 masks the permission bits of the group and of others, and all of them must be off.
  EXPECT_EQ(st.st_mode & 077, 0u) << "only the user may read it";

  const OutboxContents all = ReadOutbox();
  EXPECT_EQ(all.problem, "");
  ASSERT_EQ(all.waiting.size(), 3u);
  EXPECT_EQ(all.waiting[0].pupil, "Ann");
  EXPECT_EQ(json::parse(all.waiting[1].row)["set"], 2) << "in the order they were kept";

  // The first row is sent and the third refused, which leaves set 2 alone waiting. The refused row
  // moves to a list of its own with the hub's reason.
  ASSERT_EQ(NoteSent({all.waiting[0].id}), "");
  ASSERT_EQ(NoteRefused(all.waiting[2].id, "rows[0].score must be a number"), "");
  const OutboxContents after = ReadOutbox();
  EXPECT_EQ(WaitingIds(after), std::vector<std::string>{all.waiting[1].id});
  ASSERT_EQ(after.refused.size(), 1u);
  EXPECT_EQ(after.refused[0].id, all.waiting[2].id);
  EXPECT_EQ(after.refused[0].why, "rows[0].score must be a number");

  // Tidying cuts only a file with nothing left to tell, and here one row waits and one is refused.
  TidyOutbox();
  EXPECT_EQ(WaitingIds(ReadOutbox()), std::vector<std::string>{all.waiting[1].id})
      << "a waiting or refused row keeps the file as it is";
  // The refused row can be marked as sent as well, which clears it and lets the next tidying cut
  // the file back.
  ASSERT_EQ(NoteSent({all.waiting[1].id, all.waiting[2].id}), "");
  TidyOutbox();
  EXPECT_EQ(ReadFile(kOutboxFile), kOutboxHeader) << "all sent: cut back to its first line";
  EXPECT_EQ(ReadOutbox().waiting.size(), 0u);
}

TEST(Outbox, AHalfWrittenLastLineIsSkippedAndTheNextRowStartsALineOfItsOwn) {
  // Given an outbox whose last row a power cut left half written
  ScopedTempDir dir;
  OutboxFile outbox;
  ASSERT_EQ(outbox.Keep(SampleEntry(1)), "");
  const std::string whole = OutboxRowLine(SampleEntry(2), "11111111-2222-4333-8444-555555555555");
  // Half a row without a line end, as a write broken off midway leaves it.
  WriteFile(kOutboxFile, ReadFile(kOutboxFile) + whole.substr(0, whole.size() / 2));
  // Then the whole row still waits and the cut one is told as unreadable
  OutboxContents contents = ReadOutbox();
  // One bad line is counted but is no problem of the whole file, so the good rows stay usable.
  EXPECT_EQ(contents.problem, "");
  EXPECT_EQ(contents.waiting.size(), 1u);
  EXPECT_EQ(contents.unreadable_lines, 1);
  // And a row kept after it is read whole
  ASSERT_EQ(outbox.Keep(SampleEntry(3)), "");
  contents = ReadOutbox();
  // Had the new row been added straight behind the cut one, the two would form one unreadable line
  // and only the first row would wait.
  ASSERT_EQ(contents.waiting.size(), 2u);
  EXPECT_EQ(json::parse(contents.waiting[1].row)["set"], 3);
  // Still one: the cut line stays in the file and spoils no other.
  EXPECT_EQ(contents.unreadable_lines, 1);
}

TEST(Outbox, AFileThatIsNotTheProgramsIsLeftAsItIs) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The first line decides, number included: good rows do not help when it is absent or differs.
  // The binary case gives its length, 10, because its bytes end in zeros that would otherwise cut
  // the string short.
  const std::vector<Case> cases{
      {"a letter", "Dear parents,\nthe school trip is on Friday.\n"},
      {"rows without the first line", OutboxRowLine(SampleEntry(1), "x")},
      {"another version", "QUIZ DRILL outbox 2\n" + OutboxRowLine(SampleEntry(1), "x")},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    WriteFile(kOutboxFile, c.bytes);
    const OutboxContents contents = ReadOutbox();
    EXPECT_NE(contents.problem.find("not a file of this program"), std::string::npos) << c.what;
    EXPECT_TRUE(contents.waiting.empty()) << c.what;
    // A new OutboxFile for each case, so nothing learned from the file before can carry over.
    const std::string failure = OutboxFile().Keep(SampleEntry(1));
    EXPECT_NE(failure.find("cannot write OUTBOX.TXT: it is not a file of this program"),
              std::string::npos)
        << c.what << ": " << failure;
    // Only a failure is asked for here, whatever its wording, since the id is in none of these
    // files as a kept row of this program.
    EXPECT_NE(NoteSent({"x"}), "") << c.what;
    TidyOutbox();
    // Compared after Keep, NoteSent and TidyOutbox have all had their turn, so none of them may
    // have changed a byte.
    EXPECT_EQ(ReadFile(kOutboxFile), c.bytes) << c.what << ": never written to";
  }
}

// A missing file is the normal state before the first row and so no problem. Neither reading nor
// tidying may create it.
TEST(Outbox, NoFileMeansNothingWaits) {
  ScopedTempDir dir;
  const OutboxContents contents = ReadOutbox();
  EXPECT_EQ(contents.problem, "");
  EXPECT_TRUE(contents.waiting.empty());
  TidyOutbox();
  EXPECT_FALSE(std::filesystem::exists(kOutboxFile)) << "reading makes no file";
}

}  // namespace
}  // namespace qd
