// The setup file: its default bytes, loading lines, the Y/N save through "TEMP.DAT", and what
// is left on disk when any file step of a load or a save fails.
#include "setup/setup_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/headless_session.h"

namespace qd {
namespace {

using test::HeadlessSession;
using test::kMissingFile;
using test::ReadFile;
using test::RowSnapshot;
using test::WriteFile;

const std::string kDefaultFile =
    "\"Add\",10,10,3,5,1,0,1234,0,9,0,9,100\r\n"
    "\"Subtract\",10,10,3,5,1,0,1234,0,9,0,9,55\r\n"
    "\"Multiply\",10,10,3,5,1,0,1234,0,9,0,9,100\r\n"
    "\"Divide\",10,10,3,5,1,0,1234,1,9,1,99,277\r\n"
    "\"Variety\",10,10,3,5,1,4,1234,0,9,0,9,100\r\n"
    "\"Color\",1\r\n";

// A teacher's own setup, unlike the defaults in every line.
const std::string kTeacherFile =
    "\"Add\",2,5,1,9,2,0,12,1,5,1,5,25\r\n"
    "\"Subtract\",3,5,2,8,1,0,0,0,5,5,9,30\r\n"
    "\"Multiply\",4,5,3,7,3,0,3,2,3,2,9,16\r\n"
    "\"Divide\",5,5,4,6,1,0,4,2,5,10,40,37\r\n"
    "\"Variety\",6,5,5,5,1,2,1,0,5,0,5,36\r\n"
    "\"Color\",6\r\n";

SetupRecord Record(const char* type, SetupValues v) {
  SetupRecord r;
  r.type = type;
  r.SetValues(v);
  return r;
}

TEST(SetupDefaults, TheNewFileHoldsTheSixDefaultLinesByteForByte) {
  EXPECT_EQ(std::string(DefaultSetupFileBytes()), kDefaultFile);
}

TEST(LoadSetup, AMissingFileIsWrittenWithTheDefaultsSilently) {
  // Given no setup file
  HeadlessSession s;
  SetupRecord add;
  bool read = false;
  // When the drill loads its line
  s.Run([&](Context& ctx) { read = LoadSetup(ctx, kAddLine, add, SetupScreens::kGraphic); });
  // Then the default file was written, nothing was shown, and line 1 came back
  EXPECT_EQ(ReadFile("QUIZDRIL.DAT"), kDefaultFile);
  EXPECT_EQ(ReadFile("TEMP.DAT"), kMissingFile);
  EXPECT_TRUE(read);
  EXPECT_EQ(add, Record("Add", {10, 10, 3, 5, 1, 0, 1234, 0, 9, 0, 9, 100}));
  EXPECT_EQ(s.Row(2), std::string(80, ' '));
  EXPECT_EQ(s.Waits(), 0) << "no key was waited for";
}

TEST(LoadSetup, ReadsTheLineByPositionAndTheColourLineOverTheVarietyLine) {
  HeadlessSession s;
  WriteFile("QUIZDRIL.DAT", kTeacherFile);
  SetupRecord divide, colour;
  s.Run([&](Context& ctx) {
    LoadSetup(ctx, kDivideLine, divide, SetupScreens::kText);
    LoadSetup(ctx, kColorLine, colour, SetupScreens::kGraphic);
  });
  EXPECT_EQ(divide, Record("Divide", {5, 5, 4, 6, 1, 0, 4, 2, 5, 10, 40, 37}));
  EXPECT_EQ(colour, Record("Color", {6, 5, 5, 5, 1, 2, 1, 0, 5, 0, 5, 36}))
      << "line 6 gives the colour in Sets and keeps the Variety line's other numbers";
  EXPECT_EQ(ReadFile("QUIZDRIL.DAT"), kTeacherFile) << "loading must not change the file";
}

TEST(LoadSetup, AShortFileIsNotAvailableAfterTheUnexpectedError) {
  // Given a setup file that ends after its third line
  HeadlessSession s("<Esc>");
  WriteFile("QUIZDRIL.DAT", kTeacherFile.substr(0, kTeacherFile.find("\"Divide\"")));
  SetupRecord record;
  bool read = true;
  // When the worksheet options load the Variety line, and the user presses Esc on the error
  s.Run([&](Context& ctx) { read = LoadSetup(ctx, kVarietyLine, record, SetupScreens::kText); });
  // Then the read past the end showed the unexpected error 62, and nothing usable was read
  EXPECT_NE(s.WaitingRow(25).text.find(" AN UNANTICIPATED ERROR HAS OCCURRED  # 62 "),
            std::string::npos)
      << s.WaitingRow(25).text;
  EXPECT_FALSE(read);
  EXPECT_EQ(record.type, "Multiply") << "the values read so far stay";
}

TEST(LoadSetup, ADiskThatCannotBeReadIsNotAvailable) {
  struct Case {
    const char* what;
    SetupScreens screens;
    int error;
    int escapes;
  };
  const std::vector<Case> cases = {
      {"write-protected, text screen", SetupScreens::kText, 70, 1},
      {"not ready, drill screen", SetupScreens::kGraphic, 71, 1},
      {"every step missing, drill screen: silent", SetupScreens::kGraphic, 53, 0},
      {"bad name, drill screen: silent", SetupScreens::kGraphic, 64, 0},
  };
  for (const Case& c : cases) {
    HeadlessSession s;
    WriteFile("QUIZDRIL.DAT", kTeacherFile);
    s.SetFault(Device::Disk, c.error);
    for (int i = 0; i < c.escapes; ++i) s.AddKeys("<Esc>");
    SetupRecord record;
    bool read = true;
    const bool returned =
        s.Run([&](Context& ctx) { read = LoadSetup(ctx, kAddLine, record, c.screens); });
    EXPECT_TRUE(returned) << c.what << ": the load kept waiting";
    EXPECT_FALSE(read) << c.what;
    EXPECT_EQ(record.type, "") << c.what;
    EXPECT_EQ(ReadFile("QUIZDRIL.DAT"), kTeacherFile) << c.what;
  }
}

TEST(EnsureSetupFile, AnAbandonedCreationLeavesNoHalfFileAndIsNotAvailable) {
  // The creation's disk operations when nothing fails: the check for the file, then the lock,
  // the new file's open, its lines, flush and the close that puts it in place
  long operations = 0;
  {
    HeadlessSession s;
    s.Run([&](Context& ctx) { EnsureSetupFile(ctx, SetupScreens::kGraphic); });
    operations = s.host().Operations(Device::Disk);
    ASSERT_EQ(ReadFile("QUIZDRIL.DAT"), kDefaultFile);
  }
  ASSERT_GE(operations, 10);
  // Given no setup file, and a disk that fails from its k-th operation on, for every step of
  // the creation after the check, and then one past its last
  for (long k = 2; k <= operations + 1; ++k) {
    HeadlessSession s("<Esc>");
    s.SetFault(Device::Disk, 70, k);
    bool available = false;
    s.Run([&](Context& ctx) { available = EnsureSetupFile(ctx, SetupScreens::kGraphic); });
    const std::string file = ReadFile("QUIZDRIL.DAT");
    if (k <= operations) {
      // The error showed on the drill line and Esc abandoned: the file is whole or not there
      EXPECT_TRUE(s.host().ScriptUsedUp()) << "failing at operation " << k << " showed nothing";
      EXPECT_EQ(s.WaitingRow(2).text.substr(14, 14), "DISK PROTECTED")
          << "failing at operation " << k << ": " << s.WaitingRow(2).text;
      EXPECT_FALSE(available) << "failing at operation " << k;
      EXPECT_TRUE(file == kMissingFile || file == kDefaultFile)
          << "failing at operation " << k << " left: " << file;
    } else {
      EXPECT_FALSE(s.host().ScriptUsedUp()) << "the creation waited for a key";
      EXPECT_TRUE(available);
      EXPECT_EQ(file, kDefaultFile);
    }
  }
}

TEST(LoadAllSetup, ReadsTheSixLinesForTheEditor) {
  HeadlessSession s;
  std::array<SetupRecord, kSetupLines> lines;
  bool done = false;
  s.Run([&](Context& ctx) { done = LoadAllSetup(ctx, lines); });
  EXPECT_TRUE(done);
  EXPECT_EQ(lines[1], Record("Subtract", {10, 10, 3, 5, 1, 0, 1234, 0, 9, 0, 9, 55}));
  EXPECT_EQ(lines[4].key2, VarietyMix::kAll);
  EXPECT_EQ(lines[5].type, "Color");
  EXPECT_EQ(lines[5].sets, 1);
}

TEST(LoadAllSetup, IsAbandonedWhenTheFileCannotBeCreated) {
  HeadlessSession s("<Esc>");
  s.SetFault(Device::Disk, 61, 2);  // the check for the file passes, its creation fails
  std::array<SetupRecord, kSetupLines> lines;
  bool done = true;
  s.Run([&](Context& ctx) { done = LoadAllSetup(ctx, lines); });
  EXPECT_FALSE(done);
  EXPECT_NE(s.WaitingRow(25).text.find(" DISK IS FULL "), std::string::npos);
  EXPECT_EQ(lines[0].type, "");
}

// The teacher's file with its Divide line's divisors MinL to MaxL.
std::string WithDivisors(int min_l, int max_l) {
  return "\"Add\",2,5,1,9,2,0,12,1,5,1,5,25\r\n"
         "\"Subtract\",3,5,2,8,1,0,0,0,5,5,9,30\r\n"
         "\"Multiply\",4,5,3,7,3,0,3,2,3,2,9,16\r\n"
         "\"Divide\",5,5,4,6,1,0,4," +
         std::to_string(min_l) + "," + std::to_string(max_l) +
         ",10,40,37\r\n"
         "\"Variety\",6,5,5,5,1,2,1,0,5,0,5,36\r\n"
         "\"Color\",6\r\n";
}

TEST(LoadSetup, ADivideLineWithoutADivisorAboveZeroIsRefusedAsADivisionByZero) {
  struct Case {
    int min_l, max_l;
    bool usable;
  };
  for (const Case c : {Case{0, 0, false}, Case{3, 2, false}, Case{-4, 0, false}, Case{0, 1, true},
                       Case{1, 9, true}}) {
    SCOPED_TRACE(std::to_string(c.min_l) + " to " + std::to_string(c.max_l));
    HeadlessSession s("<Esc>");
    WriteFile("QUIZDRIL.DAT", WithDivisors(c.min_l, c.max_l));
    SetupRecord divide, add;
    bool divide_read = false, add_read = false;
    s.Run([&](Context& ctx) {
      divide_read = LoadSetup(ctx, kDivideLine, divide, SetupScreens::kText);
      add_read = LoadSetup(ctx, kAddLine, add, SetupScreens::kText);
    });
    EXPECT_EQ(divide_read, c.usable);
    EXPECT_EQ(s.Row(25).find("# 11") != std::string::npos, !c.usable) << s.Row(25);
    EXPECT_TRUE(add_read) << "the other lines are still read";
  }
}

TEST(LoadAllSetup, AnUnusableDivideLineStillOpensInTheEditorToBePutRight) {
  HeadlessSession s;
  WriteFile("QUIZDRIL.DAT", WithDivisors(0, 0));
  std::array<SetupRecord, kSetupLines> lines;
  bool loaded = false;
  s.Run([&](Context& ctx) { loaded = LoadAllSetup(ctx, lines); });
  EXPECT_TRUE(loaded);
  EXPECT_EQ(lines[kDivideLine - 1].max_l, 0);
}

TEST(SetupLineProblem, NamesTheFileAndTheLineThatIsWrong) {
  struct Case {
    std::string file;
    int line;
    const char* said;
  };
  const Case cases[] = {
      {"", kAddLine, "QUIZDRIL.DAT is empty"},
      {"\r\n", kAddLine, "QUIZDRIL.DAT is empty"},
      {"\"Add\",1,2\r\n", kAddLine, "QUIZDRIL.DAT line 1 (Add) ends after 3 of its 13 values"},
      {kTeacherFile.substr(0, kTeacherFile.find("\"Multiply")), kDivideLine,
       "QUIZDRIL.DAT line 3 (Multiply) ends after 0 of its 13 values"},
      {WithDivisors(0, 0), kDivideLine,
       "QUIZDRIL.DAT line 4 (Divide): its divisors run from 0 to 0, and no problem divides by 0"},
      {WithDivisors(0, 0), kAddLine, ""},
      {kTeacherFile, kColorLine, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    HeadlessSession s;
    WriteFile("QUIZDRIL.DAT", c.file);
    std::string said = "not run";
    s.Run([&](Context& ctx) { said = SetupLineProblem(ctx.console.disk, c.line); });
    EXPECT_EQ(said, c.said);
  }
}

// --- Saving ----------------------------------------------------------------------------------

class SaveSetupTest : public ::testing::Test {
 protected:
  SaveResult Save(const char* type, SetupValues values, SaveMode mode) {
    SaveResult result = SaveResult::Failed;
    s.Run([&](Context& ctx) { result = SaveSetup(ctx, type, values, mode); });
    return result;
  }
  // A key the prompt reads after it is on the screen.
  void Answer(const std::string& key) { s.AddKeys("<wait 0.2> " + key); }
  HeadlessSession s;
};

std::string WithLine(const std::string& file, int line, const std::string& text) {
  size_t start = 0;
  for (int n = 1; n < line; ++n) start = file.find("\r\n", start) + 2;
  const size_t end = file.find("\r\n", start);
  return file.substr(0, start) + text + file.substr(end);
}

TEST_F(SaveSetupTest, ChangingOneLineRewritesOnlyThatLine) {
  // Given the default file and the Subtract line changed to 20 problems per set
  WriteFile("QUIZDRIL.DAT", kDefaultFile);
  Answer("y");
  const SaveResult result =
      Save("Subtract", {10, 20, 3, 5, 1, 0, 1234, 0, 9, 0, 9, 55}, SaveMode::Change);
  EXPECT_EQ(result, SaveResult::Saved);
  EXPECT_EQ(ReadFile("QUIZDRIL.DAT"),
            WithLine(kDefaultFile, 2, "\"Subtract\",10,20,3,5,1,0,1234,0,9,0,9,55"));
  EXPECT_EQ(ReadFile("TEMP.DAT"), kMissingFile);
  // and the save ends with row 21 blanked in black on light grey
  EXPECT_EQ(s.Row(21), std::string(80, ' '));
  EXPECT_EQ(s.RowWithColours(21).Colours(1, 1), "07");
}

TEST_F(SaveSetupTest, AResetWritesTheDefaultLineWhateverTheLineHeld) {
  struct Case {
    const char* type;
    int line;
    const char* written;
  };
  for (const Case& c : {Case{"Divide", 4, "\"Divide\",10,10,3,5,1,0,1234,1,9,1,99,277"},
                        Case{"Color", 6, "\"Color\",1"}}) {
    HeadlessSession fresh("<wait 0.2> Y");
    WriteFile("QUIZDRIL.DAT", kTeacherFile);
    SaveResult result = SaveResult::Failed;
    fresh.Run([&](Context& ctx) { result = SaveSetup(ctx, c.type, {99}, SaveMode::Reset); });
    EXPECT_EQ(result, SaveResult::Saved) << c.type;
    EXPECT_EQ(ReadFile("QUIZDRIL.DAT"), WithLine(kTeacherFile, c.line, c.written)) << c.type;
  }
}

TEST_F(SaveSetupTest, TheColourLineTakesTheFirstValue) {
  WriteFile("QUIZDRIL.DAT", kTeacherFile);
  Answer("y");
  EXPECT_EQ(Save("Color", {3}, SaveMode::Change), SaveResult::Saved);
  EXPECT_EQ(ReadFile("QUIZDRIL.DAT"), WithLine(kTeacherFile, 6, "\"Color\",3"));
}

TEST_F(SaveSetupTest, NamesCompareExactlyAndAResetOfAnUnknownNameKeepsItsLine) {
  // Given a file edited by hand whose third line is named "Times"
  const std::string edited = WithLine(kTeacherFile, 3, "\"Times\",4,5,3,7,3,0,3,2,3,2,9,16");
  WriteFile("QUIZDRIL.DAT", edited);
  Answer("y");
  // When "multiply" (wrong case) is changed, nothing matches; when "Times" is reset, the line
  // stays where it is, so the lines after it keep their places
  EXPECT_EQ(Save("multiply", {1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 4}, SaveMode::Change),
            SaveResult::Saved);
  EXPECT_EQ(ReadFile("QUIZDRIL.DAT"), edited);
  Answer("y");
  EXPECT_EQ(Save("Times", {99}, SaveMode::Reset), SaveResult::Saved);
  EXPECT_EQ(ReadFile("QUIZDRIL.DAT"), edited);
}

TEST_F(SaveSetupTest, ThePromptIsCentredInItsColours) {
  struct Case {
    const char* type;
    SaveMode mode;
    int column;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"Add", SaveMode::Change, 25, " Add data will be changed Y/N ? "},
      {"Multiply", SaveMode::Reset, 24, " Multiply data will be reset Y/N ? "},
  };
  for (const Case& c : cases) {
    HeadlessSession fresh("<wait 0.2> n");
    WriteFile("QUIZDRIL.DAT", kDefaultFile);
    fresh.Run([&](Context& ctx) { SaveSetup(ctx, c.type, {}, c.mode); });
    const RowSnapshot row = fresh.WaitingRow(25);
    const std::string before(static_cast<size_t>(c.column - 1), ' ');
    EXPECT_EQ(row.text, before + c.text + std::string(80 - before.size() - c.text.size(), ' '))
        << c.type;
    const int type_end = c.column + static_cast<int>(std::string(c.type).size());
    const int text_end = c.column + static_cast<int>(c.text.size()) - 1;
    std::string colours;
    for (int col = 1; col <= 80; ++col) {
      colours += col < c.column || col > text_end ? "73" : col <= type_end ? "13" : "03";
    }
    EXPECT_EQ(row.Colours(1, 80), colours) << c.type;
  }
}

TEST_F(SaveSetupTest, NOrEscDeclineWithoutTouchingAnyFileAndOtherKeysAreIgnored) {
  for (const char* answer : {"n", "N", "<Esc>"}) {
    HeadlessSession fresh;
    WriteFile("QUIZDRIL.DAT", kTeacherFile);
    ::chmod("QUIZDRIL.DAT", 0444);
    struct stat before {};
    ::stat("QUIZDRIL.DAT", &before);
    fresh.AddKeys(std::string("<Enter> x <F1> ") + answer);
    const long operations_before = fresh.host().Operations(Device::Disk);
    SaveResult result = SaveResult::Saved;
    fresh.Run([&](Context& ctx) {
      result = SaveSetup(ctx, "Add", {1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 4}, SaveMode::Change);
    });
    EXPECT_EQ(result, SaveResult::Declined);
    EXPECT_TRUE(fresh.host().ScriptUsedUp()) << "Enter, x and F1 should have been passed over";
    EXPECT_EQ(fresh.host().Operations(Device::Disk), operations_before)
        << "a declined save used the disk";
    EXPECT_EQ(ReadFile("TEMP.DAT"), kMissingFile);
    struct stat after {};
    ::stat("QUIZDRIL.DAT", &after);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  }
}

TEST_F(SaveSetupTest, ASaveAbandonedAtAnyFileStepLeavesTheOldFileWhole) {
  // Given the teacher's file, and a disk that fails from its k-th operation on, for every k
  // until the save gets through; the user presses Esc on every error row
  const SetupValues changed = {1, 2, 3, 4, 1, 0, 0, 0, 1, 0, 1, 4};
  const std::string saved = WithLine(kTeacherFile, 1, "\"Add\",1,2,3,4,1,0,0,0,1,0,1,4");
  int k = 1;
  for (;; ++k) {
    HeadlessSession fresh("<wait 0.2> y <Esc> <Esc> <Esc>");
    WriteFile("QUIZDRIL.DAT", kTeacherFile);
    fresh.SetFault(Device::Disk, 70, k);
    SaveResult result = SaveResult::Saved;
    fresh.Run([&](Context& ctx) { result = SaveSetup(ctx, "Add", changed, SaveMode::Change); });
    if (result == SaveResult::Saved) {
      EXPECT_EQ(ReadFile("QUIZDRIL.DAT"), saved);
      break;
    }
    EXPECT_EQ(result, SaveResult::Failed) << "failing at operation " << k;
    EXPECT_EQ(ReadFile("QUIZDRIL.DAT"), kTeacherFile) << "failing at operation " << k;
    ASSERT_LT(k, 200) << "the save never got through";
  }
  // two opens, 67 values read, 6 lines written, the flush and two closes (the second puts the
  // new file in place): 78
  EXPECT_GE(k, 79) << "some file step of the save was never failed";
}

TEST_F(SaveSetupTest, ARepeatAfterTheCauseIsPutRightGoesOnFromTheFailedStep) {
  const SetupValues changed = {7, 7, 7, 7, 2, 0, 24, 1, 8, 2, 9, 56};
  const std::string saved = WithLine(kTeacherFile, 4, "\"Divide\",7,7,7,7,2,0,24,1,8,2,9,56");
  // The save's disk operations when nothing fails
  WriteFile("QUIZDRIL.DAT", kTeacherFile);
  Answer("y");
  ASSERT_EQ(Save("Divide", changed, SaveMode::Change), SaveResult::Saved);
  const long operations = s.host().Operations(Device::Disk);
  ASSERT_GT(operations, 70);
  // Given a disk that turns write-protected at its k-th operation, and a user who removes the
  // protection and presses a key on the error row, for every k of the save and one past it
  for (long k = 1; k <= operations + 1; ++k) {
    HeadlessSession fresh("<wait 0.2> y a");
    WriteFile("QUIZDRIL.DAT", kTeacherFile);
    fresh.SetFault(Device::Disk, 70, k);
    bool shown = false;
    fresh.OnWait([&] {
      if (fresh.WaitingRow(25).text.find(" DISK PROTECTED ") != std::string::npos) {
        shown = true;
        fresh.SetFault(Device::Disk, 0);
      }
    });
    SaveResult result = SaveResult::Failed;
    fresh.Run([&](Context& ctx) { result = SaveSetup(ctx, "Divide", changed, SaveMode::Change); });
    EXPECT_EQ(shown, k <= operations) << "failing at operation " << k;
    EXPECT_EQ(result, SaveResult::Saved) << "failing at operation " << k;
    EXPECT_EQ(ReadFile("QUIZDRIL.DAT"), saved) << "failing at operation " << k;
    EXPECT_EQ(fresh.ctx().errors.error_outcome, 0) << "failing at operation " << k;
  }
}

}  // namespace
}  // namespace qd
