// The question a folder joined to a class asks at start: who is drilling. Run through the real
// program, headless, in a folder whose hub does not answer (the rows wait in the outbox).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/results_log.h"
#include "host/sending/hub_account.h"
#include "support/file_bytes.h"
#include "support/headless_session.h"
#include "support/temp_dir.h"

namespace qd {
namespace {

using test::ReadFile;

// One set of one problem each: 7+5 for Add, 9-3 for Subtract.
constexpr const char* kSetup =
    "\"Add\",1,1,1,5,1,0,0,5,5,7,7,1\r\n"
    "\"Subtract\",1,1,1,5,1,0,0,3,3,9,9,1\r\n"
    "\"Multiply\",10,10,3,5,1,0,1234,0,9,0,9,100\r\n"
    "\"Divide\",10,10,3,5,1,0,1234,1,9,1,99,277\r\n"
    "\"Variety\",10,10,3,5,1,4,1234,0,9,0,9,100\r\n"
    "\"Color\",1\r\n";

void JoinFolder(const std::vector<std::string>& pupils) {
  HubAccount account;
  account.hub = "http://127.0.0.1:1";  // nothing listens there: every send fails at once
  account.code = "ABC234";
  account.class_name = "4B";
  account.pupils = pupils;
  ASSERT_EQ(WriteHubAccount(account), "");
}

// The pupil and operation of each row of RESULTS.CSV.
std::vector<std::string> WhoDidWhat() {
  std::vector<std::string> rows;
  const std::string csv = ReadFile(kResultsFile);
  for (size_t at = csv.find("\r\n"); at != std::string::npos && at + 2 < csv.size();) {
    const size_t end = csv.find("\r\n", at + 2);
    const std::string row = csv.substr(at + 2, end - at - 2);
    const size_t pupil = row.find(',', row.find(',') + 1) + 1;
    const size_t operation_end = row.find(',', row.find(',', pupil) + 1);
    rows.push_back(row.substr(pupil, operation_end - pupil));
    at = end;
  }
  return rows;
}

TEST(PupilQuestion, TheClassListIsPickedFromAndTheNextKeyIsTheProgramsOwn) {
  struct Case {
    const char* what;
    std::vector<std::string> pupils;
    std::string args;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases{
      // Bob picked with Down and Enter; the Down after it moves the main screen's pointer.
      {"picked",
       {"Ann", "Bob", "Cy"},
       "--keys '<Down> <Enter> <Down> <Enter> x 6 <Space>'",
       {"Bob,Subtract", "Bob,Subtract"}},
      // A letter jumps to the next name starting with it.
      {"by letter",
       {"Ann", "Bob", "Cy", "Carla"},
       "--keys 'c c <Enter> <Enter> x 1 2 <Space>'",
       {"Carla,Add", "Carla,Add"}},
      // No class list: the name is typed; an empty Enter is not a name.
      {"typed",
       {},
       "--keys '<Enter> Zo <BS> oe <Enter> <Down> <Enter> x 6 <Space>'",
       {"Zoe,Subtract", "Zoe,Subtract"}},
      // --pupil skips the question: the first key is the main screen's.
      {"--pupil",
       {"Ann", "Bob"},
       "--pupil Dee --keys '<Down> <Enter> x 6 <Space>'",
       {"Dee,Subtract", "Dee,Subtract"}},
  };
  for (const Case& c : cases) {
    test::ScopedTempDir dir;
    test::WriteFile("QUIZDRIL.DAT", kSetup);
    JoinFolder(c.pupils);
    std::string err;
    ASSERT_EQ(test::RunBinary("--headless " + c.args, &err), 0) << c.what << ": " << err;
    EXPECT_EQ(WhoDidWhat(), c.rows) << c.what << ": " << err;
    EXPECT_EQ(err.find("does not answer"), std::string::npos)
        << c.what << ": a hub that is not there is never a network error: " << err;
  }
}

std::vector<std::string> Lines(const std::string& dump) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < dump.size();) {
    const size_t end = dump.find('\n', at);
    lines.push_back(dump.substr(at, end - at));
    at = end == std::string::npos ? dump.size() : end + 1;
  }
  return lines;
}

TEST(PupilQuestion, IsDrawnAsTheProgramsTextScreensWithThePickedNameMarked) {
  // Given a class of Ann and Bob, when the pupil presses Down
  test::ScopedTempDir dir;
  JoinFolder({"Ann", "Bob"});
  ASSERT_EQ(test::RunBinary("--headless --keys '<Down>' --text list.txt --attrs list.attrs"), 0);
  // Then the class, the question and the names show on a text screen
  const std::vector<std::string> text = Lines(ReadFile("list.txt"));
  const std::vector<std::string> attrs = Lines(ReadFile("list.attrs"));
  ASSERT_EQ(text.size(), 25u);
  ASSERT_EQ(attrs.size(), 25u);
  EXPECT_NE(text[2].find("QUIZ DRILL - 4B"), std::string::npos) << text[2];
  EXPECT_NE(text[5].find("WHO ARE YOU?  PICK YOUR NAME AND PRESS <Enter>"), std::string::npos);
  EXPECT_NE(text[8].find("  Ann "), std::string::npos) << text[8];
  EXPECT_NE(text[9].find("  Bob "), std::string::npos) << text[9];
  const auto attr = [&](int row, int column) {
    return attrs[row - 1].substr(static_cast<size_t>(column - 1) * 2, 2);
  };
  EXPECT_EQ(attr(1, 1), "07") << "the screen: light grey";
  EXPECT_EQ(attr(9, 4), "13") << "the list's frame: blue on cyan";
  EXPECT_EQ(attr(9, 7), "03") << "Ann: black on cyan";
  EXPECT_EQ(attr(10, 7), "F1") << "Bob, picked: white on blue";
  EXPECT_EQ(attr(25, 1), "71") << "the key line: light grey on blue";
  EXPECT_NE(text[24].find("<Enter> - this is me"), std::string::npos) << text[24];
}

}  // namespace
}  // namespace qd
