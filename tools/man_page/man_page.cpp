#include "man_page.h"

#include "host/options_table.h"

namespace qd {
namespace {

constexpr std::string_view kHead =
    ".SH NAME\n"
    "quizdrill \\- arithmetic drill and worksheet program\n"
    ".SH SYNOPSIS\n"
    ".B quizdrill\n"
    "[\\fIOPTION\\fR]...\n"
    ".br\n"
    ".B quizdrill \\-\\-headless\n"
    "(\\fB\\-\\-keys\\fR \\fITOKENS\\fR | \\fB\\-\\-script\\fR \\fIFILE\\fR) "
    "[\\fIOPTION\\fR]...\n"
    ".br\n"
    ".B quizdrill \\-\\-worksheets\n"
    "\\fIOPERATION\\fR [\\fB\\-\\-sheets\\fR \\fIN\\fR] [\\fB\\-\\-no\\-answers\\fR] "
    "[\\fB\\-\\-out\\fR \\fIFILE.pdf\\fR]\n"
    ".SH DESCRIPTION\n"
    "QUIZ DRILL drills addition, subtraction, multiplication, division or a mix of them on a "
    "graphic screen, with large figures, tries, a time limit or a speed clock, sounds and a "
    "score for every set. From its text menus (F10 on the main screen) a teacher sets the "
    "number ranges of each operation, prints worksheets with answer sheets, keeps page headers "
    "and installs printer codes.\n"
    ".PP\n"
    "Started from a shell, the program keeps its files in the current folder. The menu entry "
    "starts it with \\fB\\-\\-user\\-folder\\fR, in \\fI~/QuizDrill\\fR. Into the folder it "
    "works in, the program copies the shipped help file and printer database when they are "
    "missing or the installed ones are newer; it never overwrites the user's own files. When "
    "the folder cannot be written, the program says so at start.\n"
    ".PP\n"
    "Every print job becomes a PDF in the folder \\fIprintouts\\fR of the working folder, "
    "unless \\fB\\-\\-printer\\fR says otherwise, named for what it holds: "
    "\\fI2026\\-12\\-21 09.31 Addition worksheet 478.pdf\\fR, "
    "\\fI... Results 512.pdf\\fR, \\fI... Missed problems 512.pdf\\fR, "
    "\\fI... Headers.pdf\\fR. Every finished set and drill is appended to "
    "\\fIRESULTS.CSV\\fR.\n";

constexpr std::string_view kTail =
    ".SH FILES\n"
    ".TP\n"
    ".I QUIZDRIL.DAT\n"
    "the setup of each operation, made with default values when missing\n"
    ".TP\n"
    ".I QUIZDRIL.HDR\n"
    "the page headers for worksheets\n"
    ".TP\n"
    ".IR QUIZDRIL.PDB \", \" QUIZDRIL.PRC \", \" QUIZDRIL.PRN\n"
    "the printer database, the custom printer codes and the installed printer\n"
    ".TP\n"
    ".I QUIZDRIL.HLP\n"
    "the help file\n"
    ".TP\n"
    ".I printouts/\n"
    "every print job, as a PDF\n"
    ".TP\n"
    ".I RESULTS.CSV\n"
    "the record of results: date, time, pupil, operation, quiz_mode, set (or total), problems, "
    "right, score, seconds and the missed problems of every finished set and drill\n"
    ".TP\n"
    ".I /usr/share/quizdrill/\n"
    "the shipped help file and printer database, found beside the installed program\n"
    ".SH EXIT STATUS\n"
    "0 when the program ended, 1 when it could not start (no window, an internal failure), "
    "2 on a usage error.\n";

void AppendOption(std::string& page, const OptionRow& row) {
  page += ".TP\n\\fB" + RoffText(row.name) + "\\fR";
  if (TakesValue(row)) page += " \\fI" + RoffText(row.value) + "\\fR";
  page += "\n" + RoffText(row.details.empty() ? row.summary : row.details) + "\n";
}

void AppendGroup(std::string& page, std::string_view title, FrontEnds group) {
  page += ".SS " + std::string(title) + "\n";
  for (const OptionRow& row : OptionRows()) {
    if (row.front_ends == group) AppendOption(page, row);
  }
}

}  // namespace

std::string RoffText(std::string_view text) {
  std::string out;
  if (!text.empty() && (text.front() == '.' || text.front() == '\'')) out += "\\&";
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

std::string ManPage(std::string_view version) {
  std::string page =
      ".TH QUIZDRILL 6 \"\" \"quizdrill " + std::string(version) + "\" \"Games Manual\"\n";
  page += kHead;
  page += ".SH OPTIONS\n";
  AppendGroup(page, "Window and headless mode", FrontEnds::Both);
  AppendGroup(page, "Window", FrontEnds::Window);
  AppendGroup(page, "Headless mode", FrontEnds::Headless);
  AppendGroup(page, "Class sets (also --paper, --folder and --user-folder)", FrontEnds::Worksheets);
  page += kTail;
  return page;
}

}  // namespace qd
