/*
 * Feeds argument lists to ParseHeadlessOptions and checks either the options or the error that
 * comes back. Accepted lines are compared field by field, with the defaults covered on their own.
 * Scripts come both as text on the command line and from files written for the test. A table of
 * bad lines then checks that each one gives an error, and that the error stays on one line.
 */
#include "host/headless/headless_options.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/case_name.h"
#include "support/file_bytes.h"
#include "support/headless_session.h"

namespace qd {
namespace {

HeadlessOptionsResult Parse(std::vector<std::string> args) { return ParseHeadlessOptions(args); }

TEST(HeadlessOptions, DefaultsAreNoonOnNewYearsDayAndNoPrinter) {
  // An empty --keys still counts as giving a script, which makes this a complete command line;
  // --headless alone is in the table of errors below.
  HeadlessOptionsResult r = Parse({"--headless", "--keys", ""});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.start.date, "01-01-2026");
  EXPECT_DOUBLE_EQ(r.options.start.seconds_since_midnight, 12 * 3600.0);
  EXPECT_EQ(r.options.printer.kind, PrinterKind::None);
  // The paper is optional, so "not given" stays distinct from any real choice.
  EXPECT_FALSE(r.options.printer.paper.has_value())
      << "without --paper the codes or the system choose";
}

TEST(HeadlessOptions, EveryOptionLandsInItsField) {
  // The text values all differ, so an option stored in another's field would show up. 02-29-2028
  // is also a real date, 2028 being a leap year.
  HeadlessOptionsResult r =
      Parse({"--headless",  "--keys",        "a <Enter>", "--date",      "02-29-2028", "--time",
             "08:05:09",    "--shot",        "s.png",     "--text",      "t.txt",      "--attrs",
             "a.txt",       "--printer-out", "p.bin",     "--sound-log", "n.txt",      "--printer",
             "raw:out.prn", "--paper",       "a4"});
  ASSERT_TRUE(r.ok()) << r.error;
  const HeadlessOptions& o = r.options;
  EXPECT_EQ(o.script_text, "a <Enter>");
  EXPECT_EQ(o.start.date, "02-29-2028");
  // 08:05:09 is 28800 + 300 + 9 = 29109 seconds.
  EXPECT_DOUBLE_EQ(o.start.seconds_since_midnight, 8 * 3600 + 5 * 60 + 9.0);
  EXPECT_EQ(o.shot_path, "s.png");
  EXPECT_EQ(o.text_path, "t.txt");
  EXPECT_EQ(o.attrs_path, "a.txt");
  EXPECT_EQ(o.printer_out_path, "p.bin");
  EXPECT_EQ(o.sound_log_path, "n.txt");
  // "raw:out.prn" is split at the colon: the part before it picks the kind and the part after it
  // is the path.
  EXPECT_EQ(o.printer.kind, PrinterKind::Raw);
  EXPECT_EQ(o.printer.raw_path, "out.prn");
  EXPECT_EQ(o.printer.paper, Paper::A4);
}

TEST(HeadlessOptions, ScriptFileIsRead) {
  // Declared first so that the directory lasts until the end of the test. The file is written and
  // then parsed under the same relative name, so the current directory must not change in between.
  test::ScopedTempDir dir;
  test::WriteFile("keys.txt", "<Down>\n<Enter>\n");
  HeadlessOptionsResult r = Parse({"--headless", "--script", "keys.txt"});
  ASSERT_TRUE(r.ok()) << r.error;
  // The text arrives unaltered, with both line ends still in it.
  EXPECT_EQ(r.options.script_text, "<Down>\n<Enter>\n");
}

TEST(HeadlessOptions, AScriptFileOverTheLimitIsRefusedWithItsSize) {
  test::ScopedTempDir dir;
  // resize_file works only on a file that exists, so an empty one is made first.
  test::WriteFile("keys.txt", "");
  std::filesystem::resize_file("keys.txt", kMaxScriptBytes + 1);  // sparse: no disk used
  HeadlessOptionsResult r = Parse({"--headless", "--script", "keys.txt"});
  // The message has to give the file's actual size, one byte over the limit, and not just say that
  // it is too large.
  EXPECT_NE(r.error.find(std::to_string(kMaxScriptBytes + 1) + " bytes"), std::string::npos)
      << r.error;
}

// Each parameter is one whole argument list.
class BadCommandLines : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadCommandLines, AreUsageErrors) {
  HeadlessOptionsResult r = ParseHeadlessOptions(GetParam());
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error.find('\n'), std::string::npos) << "the message is one line";
}

// The rows cover a script that is missing, incomplete or given twice, script paths that cannot be
// used, an unknown option, and values out of range or in the wrong form. /dev/zero never reaches
// an end, so reading it until end of file would hang. 02-29-2027 fails because 2027 has no leap
// day, and 1-1-2026 because its numbers lack the leading zeros.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLines,
    ::testing::Values(std::vector<std::string>{"--headless"},
                      std::vector<std::string>{"--headless", "--keys"},
                      std::vector<std::string>{"--headless", "--keys", "a", "--script", "f"},
                      std::vector<std::string>{"--headless", "--keys", "a", "--keys", "b"},
                      std::vector<std::string>{"--headless", "--script", "/no/such/file"},
                      std::vector<std::string>{"--headless", "--script", "/dev/zero"},
                      std::vector<std::string>{"--headless", "--script", "."},
                      std::vector<std::string>{"--headless", "--keys", "", "--bogus"},
                      std::vector<std::string>{"--headless", "--keys", "", "--date", "13-01-2026"},
                      std::vector<std::string>{"--headless", "--keys", "", "--date", "02-29-2027"},
                      std::vector<std::string>{"--headless", "--keys", "", "--date", "1-1-2026"},
                      std::vector<std::string>{"--headless", "--keys", "", "--time", "24:00:00"},
                      std::vector<std::string>{"--headless", "--keys", "", "--time", "12:60:00"},
                      std::vector<std::string>{"--headless", "--keys", "", "--time", "12:00"},
                      std::vector<std::string>{"--headless", "--keys", "", "--printer", "laser"},
                      std::vector<std::string>{"--headless", "--keys", "", "--paper", "legal"}),
    test::NumberedCaseName([](const std::vector<std::string>& args) {
      std::string all;
      // Starts at 1 to skip --headless, which every row shares; the row holding nothing else gives
      // an empty description.
      for (size_t i = 1; i < args.size(); ++i) all += args[i] + " ";
      return all;
    }));

}  // namespace
}  // namespace qd
