/*
 * Checks ParseKeyScript by itself, with no console behind it: a good script becomes an ordered
 * list of steps, a bad one an error that says what is wrong. Scripts of keys alone are reduced by
 * KeysOf to the strings the program would read and compared as lists. Control tokens are checked
 * step by step for kind and arguments, and a table of refused scripts checks the error text. ok()
 * is asserted before the steps of a good script are used.
 */
#include "host/headless/key_script.h"

#include <gtest/gtest.h>

#include "console/key_buffer.h"
#include "support/case_name.h"

namespace qd {
namespace {

using Kind = ScriptStep::Kind;

// A step of another kind fails the test but does not stop the walk, so the caller still compares
// and prints the whole list.
std::vector<std::string> KeysOf(const KeyScript& script) {
  std::vector<std::string> out;
  for (const ScriptStep& step : script.steps) {
    EXPECT_EQ(step.kind, Kind::Key);
    out.push_back(step.key);
  }
  return out;
}

struct KeyCase {
  const char* script;
  std::vector<std::string> keys;
};

// An empty or blank script is a good one that gives no keys.
class KeyTokens : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTokens, TypeTheKeysTheProgramReads) {
  const KeyCase& c = GetParam();
  KeyScript script = ParseKeyScript(c.script);
  // Stops at a parse error and prints it, as the key lists would only differ without saying why.
  ASSERT_TRUE(script.ok()) << script.error;
  EXPECT_EQ(KeysOf(script), c.keys) << "script: " << c.script;
}

// Blanks only separate, so a typed blank needs <Space>. Names in angle brackets ignore case, and a
// bare > is a key while < opens a token. F1 to F10 follow Extended(58 + n): F2 is 60 and F9 is 67.
// Each UTF-8 character becomes a single byte, whether it took two bytes or three.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyTokens,
    ::testing::Values(
        KeyCase{"", {}}, KeyCase{"   \n\t ", {}}, KeyCase{"ab", {"a", "b"}},
        KeyCase{"a b", {"a", "b"}}, KeyCase{"12<Enter>", {"1", "2", "\r"}},
        KeyCase{"<Esc> <Space> <Tab> <BS> <CtrlBS>", {"\x1b", " ", "\t", "\b", "\x7f"}},
        KeyCase{"<Up> <Down> <Left> <Right>", {keys::kUp, keys::kDown, keys::kLeft, keys::kRight}},
        KeyCase{"<PgUp> <PgDn> <Home> <End> <Del>",
                {keys::kPgUp, keys::kPgDn, keys::kHome, keys::kEnd, keys::kDel}},
        KeyCase{"<F1> <F10> <F2>", {keys::kF1, keys::kF10, keys::Extended(60)}},
        KeyCase{"<enter> <ESC>", {"\r", "\x1b"}}, KeyCase{"<lt><gt>", {"<", ">"}},
        KeyCase{"a>b", {"a", ">", "b"}},
        // UTF-8 in the script types the code page 437 character.
        KeyCase{"\xC3\xA9\xE2\x96\x91", {"\x82", "\xB0"}},
        KeyCase{"<F3> <F4> <F5> <F6> <F7> <F8> <F9>",
                {keys::Extended(61), keys::Extended(62), keys::Extended(63), keys::Extended(64),
                 keys::Extended(65), keys::Extended(66), keys::Extended(67)}}),
    test::NumberedCaseName([](const KeyCase& c) { return c.script; }));

TEST(KeyScriptControls, WaitDumpsAndFaultsKeepTheirArguments) {
  KeyScript script = ParseKeyScript(
      "<wait 1.5> <shot a b.png> <text t.txt> <attrs at.txt  > <disk-fault 61> "
      "<disk-fault 70 3> <disk-ok> <printer-fault 27 2> <printer-ok> <printer-fault 25>");
  ASSERT_TRUE(script.ok()) << script.error;
  // The indexes below go up to 9, so a wrong count has to end the test here.
  ASSERT_EQ(script.steps.size(), 10u);
  EXPECT_EQ(script.steps[0].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(script.steps[0].seconds, 1.5);
  EXPECT_EQ(script.steps[1].kind, Kind::Shot);
  // Blanks inside a file name belong to it.
  EXPECT_EQ(script.steps[1].path, "a b.png");
  EXPECT_EQ(script.steps[2].kind, Kind::Text);
  EXPECT_EQ(script.steps[2].path, "t.txt");
  EXPECT_EQ(script.steps[3].kind, Kind::Attrs);
  EXPECT_EQ(script.steps[3].path, "at.txt") << "blanks before the \">\" are not the name's";
  EXPECT_EQ(script.steps[4].kind, Kind::DiskFault);
  EXPECT_EQ(script.steps[4].error, 61);
  // fail_from counts operations from 1.
  EXPECT_EQ(script.steps[4].fail_from, 1) << "without K the first operation fails";
  EXPECT_EQ(script.steps[5].error, 70);
  EXPECT_EQ(script.steps[5].fail_from, 3);
  EXPECT_EQ(script.steps[6].kind, Kind::DiskOk);
  EXPECT_EQ(script.steps[7].kind, Kind::PrinterFault);
  EXPECT_EQ(script.steps[7].error, 27);
  EXPECT_EQ(script.steps[7].fail_from, 2);
  EXPECT_EQ(script.steps[8].kind, Kind::PrinterOk);
  // The printer fault has the same default as the disk fault.
  EXPECT_EQ(script.steps[9].fail_from, 1);
}

// 24 * 3600 is 86400, and the limit itself is still taken. Half a second more stands in the table
// of refused scripts.
TEST(KeyScriptControls, AWaitOfADayIsTheLongestTaken) {
  const KeyScript script = ParseKeyScript("<wait 86400>");
  ASSERT_TRUE(script.ok()) << script.error;
  EXPECT_DOUBLE_EQ(script.steps[0].seconds, 86400);
}

// The pair holds the script and a text its error must contain: mostly the faulty token, in the
// last case the reason.
class BadScripts : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(BadScripts, AreRefusedNamingTheToken) {
  auto [text, named] = GetParam();
  KeyScript script = ParseKeyScript(text);
  EXPECT_FALSE(script.ok()) << "accepted: " << text;
  EXPECT_NE(script.error.find(named), std::string::npos)
      << "the message \"" << script.error << "\" does not name " << named;
}

// Besides unknown, unclosed and missing parts, arguments too many are refused, and so are the
// error numbers 0 and 256. The euro sign is good UTF-8 but has no code page 437 character, while
// \xc0\xa2 is not valid UTF-8 at all. 1e300 reads as a number and fails for its size.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScripts,
    ::testing::Values(
        std::pair{"a <Foo> b", "<Foo>"}, std::pair{"<>", "<>"}, std::pair{"<Enter", "<Enter"},
        std::pair{"<wait>", "<wait>"}, std::pair{"<wait -1>", "<wait -1>"},
        std::pair{"<wait x>", "<wait x>"}, std::pair{"<wait 1 2>", "<wait 1 2>"},
        std::pair{"<shot>", "<shot>"}, std::pair{"<disk-fault>", "<disk-fault>"},
        std::pair{"<disk-fault 0>", "<disk-fault 0>"},
        std::pair{"<disk-fault 61 0>", "<disk-fault 61 0>"},
        std::pair{"<printer-fault 27 x>", "<printer-fault 27 x>"},
        std::pair{"<printer-fault 27 2 3>", "<printer-fault 27 2 3>"},
        std::pair{"<disk-ok 1>", "<disk-ok 1>"}, std::pair{"ok \xE2\x82\xAC", "\xE2\x82\xAC"},
        std::pair{"<disk-fault 256>", "<disk-fault 256>"},
        std::pair{"<wait 1e300>", "<wait 1e300>"}, std::pair{"ab \xc0\xa2", "\xc0\xa2"},
        std::pair{"<wait 86400.5>", "longer than a day"}),
    test::NumberedCaseName([](const std::pair<const char*, const char*>& c) { return c.first; }));

}  // namespace
}  // namespace qd
