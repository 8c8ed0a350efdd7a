/*
 * Runs the headless program from key script to results and checks what comes out: exit code, error
 * text, screen dumps, sound log and printer bytes. Whole runs go through Headless, which hands a
 * command line to RunHeadless in this process, while the last two tests start the real binary.
 * Where a test must act between keys, a HeadlessSession runs its lambda against a scripted console
 * instead. Dumps go to relative file names, so a ScopedTempDir has to exist before the run and
 * until its files are read.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "console/console.h"
#include "host/headless/headless_main.h"
#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/headless_session.h"
#include "support/png_reader.h"

namespace qd {
namespace {

using test::ReadFile;
using test::ScopedTempDir;

// err holds all that the run wrote to its error stream, so a failing expectation can print the
// program's own message.
struct RunResult {
  int exit_code;
  std::string err;
};

// Takes the arguments by value: putting --headless in front leaves the caller's list as it was, so
// one list can serve two runs.
RunResult Headless(std::vector<std::string> args) {
  args.insert(args.begin(), "--headless");
  std::ostringstream err;
  int code = RunHeadless(args, err);
  return {code, err.str()};
}

// A dump that was written and holds something.
bool Written(const std::string& bytes) { return !bytes.empty() && bytes != test::kMissingFile; }

// Row counts from 1, and row 0 gives an empty string. Past the end the result is empty when the
// dump ends with a newline, since the first failing getline clears the string; without that
// newline the last line comes back again.
std::string Line(const std::string& dump, int row) {
  std::istringstream in(dump);
  std::string line;
  for (int i = 0; i < row; ++i) std::getline(in, line);
  return line;
}

TEST(HeadlessRun, EscThenYesEndsTheProgramInTextModeWithExitZero) {
  ScopedTempDir dir;
  RunResult run = Headless({"--keys", "<Esc> Y", "--text", "t.txt", "--attrs", "a.txt"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Row 24 is where the exit prompt stands after Esc alone, so 80 blanks show that the prompt went
  // too.
  EXPECT_EQ(Line(ReadFile("t.txt"), 24), std::string(80, ' ')) << "text mode clears the screen";
  // The attribute dump takes two characters for each cell: 80 columns make 160.
  EXPECT_EQ(Line(ReadFile("a.txt"), 25).size(), 160u);
}

TEST(HeadlessRun, EscAloneLeavesTheExitPromptInTheTextDump) {
  ScopedTempDir dir;
  RunResult run = Headless({"--keys", "<Esc>", "--text", "t.txt"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The prompt is 20 characters long and starts at index 29, which is column 30.
  EXPECT_EQ(Line(ReadFile("t.txt"), 24).substr(29, 20), "EXIT PROGRAM - Y/N ?");
}

TEST(HeadlessRun, AnEmptyScriptDumpsTheFirstScreenAndWritesEveryFileAskedFor) {
  ScopedTempDir dir;
  RunResult run = Headless({"--keys", "", "--text", "t.txt", "--shot", "s.png", "--sound-log",
                            "n.txt", "--printer-out", "p.bin"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // 33 blanks, 14 characters of title and 33 blanks fill the 80 columns. In UTF-8 each arrow takes
  // three bytes, so the line is 84 bytes long.
  EXPECT_EQ(Line(ReadFile("t.txt"), 2),
            std::string(33, ' ') + "\u25C4 QUIZ DRILL \u25BA" + std::string(33, ' '));
  test::RgbImage image;
  EXPECT_TRUE(test::ReadPng("s.png", image));
  // A log with nothing in it must still be created when it was asked for.
  EXPECT_TRUE(std::filesystem::exists("n.txt"));
  EXPECT_EQ(ReadFile("n.txt"), "") << "the main screen makes no sound";
  EXPECT_TRUE(std::filesystem::exists("p.bin"));
}

TEST(HeadlessRun, TheSameScriptGivesTheSameBytes) {
  std::vector<std::string> args = {"--keys",  "<Down> x <Esc> n <Down>",
                                   "--shot",  "s.png",
                                   "--text",  "t.txt",
                                   "--attrs", "a.txt",
                                   "--time",  "09:30:15"};
  std::string first[3], second[3];
  // Each round gets a directory of its own, so the second run cannot pass on files left by the
  // first.
  for (std::string* out : {first, second}) {
    ScopedTempDir dir;
    RunResult run = Headless(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    out[0] = ReadFile("s.png");
    out[1] = ReadFile("t.txt");
    out[2] = ReadFile("a.txt");
    // Two missing files would compare equal, so the picture must first be shown to exist and hold
    // bytes.
    ASSERT_TRUE(Written(out[0]));
  }
  // Compared inside EXPECT_TRUE, which keeps the raw PNG bytes out of the failure message.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(first[i] == second[i]) << "dump " << i << " differs";
}

TEST(HeadlessRun, ShotTokenDumpsTheScreenOnceTheKeyBeforeItIsDone) {
  ScopedTempDir dir;
  ASSERT_EQ(Headless({"--keys", "<Down> <shot mid.png> <text mid.txt> <Down>", "--shot", "end.png"})
                .exit_code,
            0);
  // A separate run that stops after one Down gives the picture that the mid-script shot must
  // equal.
  ASSERT_EQ(Headless({"--keys", "<Down>", "--shot", "one.png"}).exit_code, 0);
  EXPECT_TRUE(Written(ReadFile("mid.png")));
  EXPECT_TRUE(Written(ReadFile("mid.txt")));
  EXPECT_TRUE(ReadFile("mid.png") == ReadFile("one.png"))
      << "the mid-script shot is not the screen after the first Down";
  // Shows that the second Down changes the picture; otherwise a shot taken too late would pass the
  // comparison above.
  EXPECT_FALSE(ReadFile("mid.png") == ReadFile("end.png"));
}

struct UsageCase {
  std::vector<std::string> args;
  const char* named;  // the message names this
};

class HeadlessUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(HeadlessUsage, ExitsTwoWithOneLineNamingTheFault) {
  ScopedTempDir dir;
  RunResult run = Headless(GetParam().args);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find(GetParam().named), std::string::npos) << run.err;
  // The first newline is the last character, so the message is one finished line. An empty text
  // would pass this check alone, as both sides wrap to npos, but the search for the name rules it
  // out.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
}

// The case without arguments still gets --headless from the helper, so what it lacks is --keys.
// The others give a bad token, a fault count of zero, an unknown option and an impossible date.
INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessUsage,
    ::testing::Values(UsageCase{{"--keys", "<Down> <Sideways>"}, "<Sideways>"},
                      UsageCase{{"--keys", "<disk-fault 61 0>"}, "<disk-fault 61 0>"},
                      UsageCase{{"--keys", "", "--frobnicate"}, "--frobnicate"},
                      UsageCase{{}, "--keys"},
                      UsageCase{{"--keys", "", "--date", "99-99-2026"}, "99-99-2026"}),
    test::NumberedCaseName([](const UsageCase& c) { return c.named; }));

TEST(HeadlessRun, AnUnwritableDumpIsAnInternalFailure) {
  ScopedTempDir dir;
  RunResult run = Headless({"--keys", "", "--text", "no-such-dir/t.txt"});
  // The command line itself is good here and only the writing fails, hence 1 and not the 2 of a
  // usage error.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("no-such-dir/t.txt"), std::string::npos) << run.err;
}

TEST(HeadlessRun, ProgramFlushesNeverEatScriptKeys) {
  // Given a routine that flushes the keyboard three times before every read (WaitKey flushes
  // once more)
  test::HeadlessSession s("a <Down> b <wait 1> c");
  std::vector<std::string> got;
  // The loop has no exit of its own: a console call has to leave it once the script has run out,
  // and only then does Run return.
  s.Run([&](Context& ctx) {
    for (;;) {
      for (int i = 0; i < 3; ++i) ctx.console.FlushKeys();
      got.push_back(ctx.console.WaitKey());
    }
  });
  // Then every scripted key still arrives, in order
  EXPECT_EQ(got, (std::vector<std::string>{"a", keys::kDown, "b", "c"}));
  // 12 * 3600 is noon in seconds, and the one-second wait brings the clock to at least 43201.
  EXPECT_GE(s.console().Timer(), 12 * 3600 + 1.0f) << "the wait let a second pass";
}

TEST(HeadlessRun, DiskFaultsReachTheConsolesFileOperations) {
  test::HeadlessSession s("<disk-fault 61 2> a");
  std::vector<int> results;
  s.Run([&](Context& ctx) {
    // The fault stands before the key in the script, so it is in force once WaitKey has returned.
    // Counting from there, the first Open gives 0 and the second 61.
    ctx.console.WaitKey();
    for (const char* name : {"ONE.TXT", "TWO.TXT"}) {
      DiskFile file;
      results.push_back(ctx.console.disk.Open(name, FileMode::Output, file));
    }
  });
  EXPECT_EQ(results, (std::vector<int>{0, 61}));
}

TEST(HeadlessRun, PrinterFaultsFailFromTheKthWriteAndOnlyWrittenBytesAreKept) {
  test::HeadlessSession s("<printer-fault 27 2> a <printer-ok> b");
  std::vector<int> results;
  s.Run([&](Context& ctx) {
    ctx.console.WaitKey();
    results.push_back(ctx.console.printer.Print("ONE"));
    results.push_back(ctx.console.printer.Print("TWO"));
    // Reading the second key takes the script past <printer-ok>, so the form feed succeeds. TWO
    // failed and leaves no bytes between the line end of ONE and the form feed.
    ctx.console.WaitKey();
    results.push_back(ctx.console.printer.FormFeed());
  });
  EXPECT_EQ(results, (std::vector<int>{0, 27, 0}));
  EXPECT_EQ(s.PrinterBytes(), "ONE\r\n\f");
}

TEST(HeadlessRun, TonesAreLoggedAndTakeTheirTimeOnTheVirtualClock) {
  test::HeadlessSession s;
  float before = 0, after = 0;
  s.Run([&](Context& ctx) {
    before = ctx.console.Timer();
    ctx.console.Tone(200, 18.2);
    ctx.console.Tone(70, 0.5);
    after = ctx.console.Timer();
  });
  EXPECT_EQ(s.SoundLog(), "200 18.2\n70 0.5\n");
  // Lengths count in ticks of 1/18.2 second: 18.2 ticks are 1 second and 0.5 tick about 0.027, so
  // 1.027 seconds are expected, give or take one tick.
  EXPECT_NEAR(after - before, 1.0 + 0.5 / 18.2, 1.0 / 18.2) << "no time passed for the tones";
}

// The main screen with the pointer moved to Multiply, checked by eye against the layout rules
// (title bar, digits 0-4 and 5-9, the names with their coloured capitals, the pointer panel).
// After a deliberate change of the drawing, scripts/rebaseline.sh makes the golden again with the
// key script of tests/golden/shots.txt; look at it before committing it.
TEST(HeadlessRun, MainScreenOnMultiplyMatchesTheCheckedGolden) {
  const std::string golden_dir = std::string(QD_SOURCE_DIR) + "/tests/golden/";
  std::string keys;
  std::istringstream shots(test::ReadFile(golden_dir + "shots.txt"));
  for (std::string line; std::getline(shots, line);) {
    // The blank after the name keeps a longer file name from matching. Everything behind it is the
    // key script, blanks included.
    if (line.starts_with("main_screen_multiply.png ")) keys = line.substr(line.find(' ') + 1);
  }
  ASSERT_FALSE(keys.empty()) << "tests/golden/shots.txt names no keys for the shot";
  ScopedTempDir dir;
  ASSERT_EQ(Headless({"--keys", keys, "--shot", "main.png"}).exit_code, 0);
  test::RgbImage shot, golden;
  ASSERT_TRUE(test::ReadPng("main.png", shot));
  const std::string golden_path = golden_dir + "main_screen_multiply.png";
  ASSERT_TRUE(test::ReadPng(golden_path, golden)) << golden_path;
  ASSERT_EQ(shot.rgb.size(), golden.rgb.size());
  int differing = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < golden.height; ++y) {
    for (int x = 0; x < golden.width; ++x) {
      if (shot.At(x, y) == golden.At(x, y)) continue;
      // The old count is tested, so only the first difference sets the position: the topmost row,
      // then the leftmost pixel in it.
      if (differing++ == 0) first_x = x, first_y = y;
    }
  }
  if (differing == 0) return;
  auto actual = std::filesystem::temp_directory_path() / "main_screen_multiply.actual.png";
  // The copy lies outside the test's own directory so that it can be looked at afterwards. Without
  // overwrite_existing, one left by an earlier failure would make copy_file throw.
  std::filesystem::copy_file("main.png", actual, std::filesystem::copy_options::overwrite_existing);
  ADD_FAILURE() << differing << " pixels differ from " << golden_path << ", the first at ("
                << first_x << ", " << first_y << "); the new shot is " << actual;
}

// The real binary, as a user or a script starts it.
TEST(QuizdrillBinary, WritesTheDumpsAndExitsZero) {
  ScopedTempDir dir;
  std::string err;
  EXPECT_EQ(test::RunBinary("--headless --keys '<Down> <Down>' --shot main.png --text t.txt", &err),
            0)
      << err;
  test::RgbImage image;
  ASSERT_TRUE(test::ReadPng("main.png", image));
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 350);
  EXPECT_EQ(Line(ReadFile("t.txt"), 24).substr(3, 11), "<Esc> - end");
}

TEST(QuizdrillBinary, RefusesABadScriptWithExitTwo) {
  ScopedTempDir dir;
  std::string err;
  // The exit code and the named token must also come through from a separate process, as they do
  // from RunHeadless.
  EXPECT_EQ(test::RunBinary("--headless --keys '<Bogus>'", &err), 2);
  EXPECT_NE(err.find("<Bogus>"), std::string::npos) << err;
}

}  // namespace
}  // namespace qd
