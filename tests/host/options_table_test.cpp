// The one option table: how a command line is split against it, and that --help and the manual
// page list every row of it.
#include "host/options_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "man_page.h"

namespace qd {
namespace {

// The front end is part of the case because the same argument can be good for one and an error for
// the other.
struct SplitCase {
  std::vector<std::string> args;
  FrontEnds front_end;
  std::string expected;  // "name=value ..." of the options, or "error: <start of the message>"
};

// Names come from the table row and not from the command line, so -h shows as --help. A blank
// follows each option, which makes --mute read "--mute= ". On an error the options are left out.
std::string Describe(const SplitResult& r) {
  if (!r.ok()) return "error: " + r.error;
  std::string text;
  for (const GivenOption& o : r.options) text += std::string(o.row->name) + "=" + o.value + " ";
  return text;
}

// A value is the next argument whatever it looks like: --keys --help makes --help the script. An
// equals sign with nothing behind it gives an empty value, while --scale as the last argument is
// an error. Names must match whole, so --scalex is not --scale.
TEST(OptionsTable, GivenACommandLineWhenSplitThenEachArgumentIsAnOptionOfThatFrontEnd) {
  const SplitCase cases[] = {
      {{}, FrontEnds::Window, ""},
      {{"--scale", "3", "--mute"}, FrontEnds::Window, "--scale=3 --mute= "},
      {{"--scale=3", "-h"}, FrontEnds::Window, "--scale=3 --help= "},
      {{"--folder=my class", "--paper", "a4"},
       FrontEnds::Headless,
       "--folder=my class --paper=a4 "},
      {{"--keys", "--help"}, FrontEnds::Headless, "--keys=--help "},
      {{"--keys="}, FrontEnds::Headless, "--keys= "},
      {{"--mute=yes"}, FrontEnds::Window, "error: --mute takes no value"},
      {{"--scale"}, FrontEnds::Window, "error: --scale needs a value"},
      {{"--keys", "a"}, FrontEnds::Window, "error: --keys works only with --headless"},
      {{"--keys", "a", "--scale", "2"}, FrontEnds::Headless, "error: --scale works only in"},
      {{"--colour"}, FrontEnds::Window, "error: unknown option \"--colour\""},
      {{"--scalex", "2"}, FrontEnds::Window, "error: unknown option \"--scalex\""},
      {{"QUIZDRIL.DAT"}, FrontEnds::Headless, "error: unknown option \"QUIZDRIL.DAT\""},
  };
  for (const SplitCase& c : cases) {
    std::string got = Describe(SplitCommandLine(c.args, c.front_end));
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    // Only the start is compared, so an error case can stop where the wording no longer matters.
    EXPECT_EQ(got.substr(0, c.expected.size()), c.expected) << "arguments: " << joined;
    // An empty expectation is the start of any text, so this case needs the full comparison.
    if (c.expected.empty()) {
      EXPECT_EQ(got, "") << "arguments: " << joined;
    }
  }
}

TEST(OptionsTable, HelpNamesEveryOptionOnLinesThatFitATerminal) {
  const std::string help = HelpText();
  for (const OptionRow& row : OptionRows()) {
    // Two blanks, the name and, for an option that takes a value, one blank before it: the layout
    // the help text has to keep.
    std::string shown = "  " + std::string(row.name) + (TakesValue(row) ? " " : "");
    EXPECT_NE(help.find(shown + std::string(row.value)), std::string::npos) << row.name;
  }
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
    // Empty lines are let through first, because back() must not be called on an empty string.
    EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing blank: " << line;
  }
}

TEST(OptionsTable, ManualPageListsEveryOptionWithItsValue) {
  const std::string page = ManPage("9.9", "2031-02-03");
  // rfind from position 0 can match only there, so the title must open the page. It also shows
  // that both arguments reach it.
  EXPECT_EQ(page.rfind(".TH QUIZDRILL 6 \"2031-02-03\" \"quizdrill 9.9\"", 0), 0u);
  for (const OptionRow& row : OptionRows()) {
    // A tagged paragraph with the name in bold and the value in italics. The name goes through
    // RoffText, so --keys is looked for as \-\-keys.
    std::string entry = ".TP\n\\fB" + RoffText(row.name) + "\\fR";
    if (TakesValue(row)) entry += " \\fI" + RoffText(row.value) + "\\fR";
    // The newline makes the entry end there, so a value shown for an option that takes none is
    // noticed.
    EXPECT_NE(page.find(entry + "\n"), std::string::npos) << row.name;
  }
  for (const char* section :
       {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS", ".SH EXIT STATUS",
        ".SH ENVIRONMENT", ".SH FILES", ".SH EXAMPLES", ".SH SEE ALSO"}) {
    EXPECT_NE(page.find(std::string(section) + "\n"), std::string::npos) << section;
  }
}

TEST(OptionsTable, TheWindowsF12IsToldInHelpTheManualPageAndTheHelpFile) {
  // If the file cannot be opened, its text stays empty and the search for F12 fails under its
  // name.
  std::ifstream in(QD_SOURCE_DIR "/data/help/quizdrill_help.txt");
  std::stringstream help_file;
  help_file << in.rdbuf();
  const std::pair<const char*, std::string> texts[] = {
      {"--help", HelpText()},
      {"the manual page", ManPage("9.9", "2031-02-03")},
      {"the help file", help_file.str()},
  };
  for (const auto& [where, text] : texts) {
    const std::size_t f12 = text.find("F12");
    ASSERT_NE(f12, std::string::npos) << where << " does not tell F12";
    // The search starts at the first F12, so a viewer mentioned only before it does not count.
    EXPECT_NE(text.find("viewer", f12), std::string::npos) << where << ": F12 and the viewer";
  }
}

// A dot or an apostrophe opens a roff request only at the start of a line, so only there does \&
// go in front. A backslash becomes \e and a hyphen \-.
TEST(OptionsTable, RoffTextKeepsBackslashesHyphensAndLeadingDotsLiteral) {
  EXPECT_EQ(RoffText("--keys"), "\\-\\-keys");
  EXPECT_EQ(RoffText("C:\\QUIZ"), "C:\\eQUIZ");
  EXPECT_EQ(RoffText(".DAT file"), "\\&.DAT file");
  EXPECT_EQ(RoffText("'quoted'"), "\\&'quoted'");
  EXPECT_EQ(RoffText("plain text."), "plain text.");
}

TEST(OptionsTable, EveryRowHasANameASummaryAndNoTwin) {
  for (const OptionRow& row : OptionRows()) {
    EXPECT_TRUE(row.name.starts_with("--")) << row.name;
    EXPECT_FALSE(row.summary.empty()) << row.name;
    // Addresses are compared: of two rows with one name, FindOption can return only one, and the
    // other fails here. This needs OptionRows and FindOption to work on the same stored table.
    EXPECT_EQ(FindOption(row.name), &row) << row.name << " is in the table twice";
  }
}

}  // namespace
}  // namespace qd
