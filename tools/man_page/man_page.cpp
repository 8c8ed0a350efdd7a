/*
 * Builds the manual page as one roff string by placing two fixed blocks of text around an options
 * section generated from the option table. ManPage sets the order: title line, kHead, the option
 * groups, then kTail. For each group, AppendGroup walks the whole table and passes matching rows
 * to AppendOption, which escapes their plain text with RoffText. The fixed blocks are already roff
 * and are appended as they stand. No state is kept between calls; the helpers just append to the
 * string that ManPage owns.
 */
#include "man_page.h"

#include "host/options_table.h"

namespace qd {
namespace {

// Finished roff, so it must not go through RoffText, which would turn its font changes and
// requests into visible text. The adjacent literals join into one string: a line of the page ends
// only where "\n" is written, and a space before a closing quote keeps two words apart. Requests
// such as .SH and .PP work only at the start of a page line, so the text before them has to end in
// "\n". Options named here are typed by hand, so renaming one in the table does not change them.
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
    "The window and the class sets keep the program's files in one folder, "
    "\\fI~/QuizDrill\\fR (made on first start), whether the menu entry or a shell starts them; "
    "the headless mode, for scripts and tests, keeps them in the current folder. "
    "\\fB\\-\\-folder\\fR \\fIDIR\\fR chooses another folder (\\fB\\-\\-folder .\\fR the "
    "current one); paths given on the command line, such as \\fB\\-\\-out\\fR and "
    "\\fB\\-\\-folder\\fR, are taken from the current folder. Into the folder it "
    "works in, the program copies the shipped help file and printer database when they are "
    "missing or the installed ones are newer; it never overwrites the user's own files. When "
    "the folder cannot be written, the program says so at start.\n"
    ".PP\n"
    "Every print job becomes a PDF in the folder \\fIprintouts\\fR of the working folder, "
    "unless \\fB\\-\\-printer\\fR says otherwise, named for what it holds: "
    "\\fI2026\\-12\\-21 09.31 Addition worksheet 478.pdf\\fR, "
    "\\fI... Results 512.pdf\\fR, \\fI... Missed problems 512.pdf\\fR, "
    "\\fI... Headers.pdf\\fR. Every finished set and drill is appended to "
    "\\fIRESULTS.CSV\\fR.\n"
    ".PP\n"
    "In the window, a line over the bottom of the picture says for a few seconds where each "
    "print went, with its full path, or what went wrong. \\fBF12\\fR opens the last printout "
    "with the desktop's PDF viewer (\\fBxdg\\-open\\fR(1)), or says why none opened it; "
    "\\fBAlt+Enter\\fR switches full screen.\n";

// Follows the generated options, so it opens with its own .SH to end the last option group. In a
// .TP entry the next line is the tag and the text after it the indented body, so those lines must
// stay in that order. .BR sets its arguments alternately in bold and roman, which is why the
// separator ", " is a quoted argument of its own. .EX and .EE keep the line breaks of the sample
// commands and have to stay paired.
constexpr std::string_view kTail =
    ".SH EXIT STATUS\n"
    "0 when the program ended, 1 when it could not start (no window, an internal failure), "
    "2 on a usage error.\n"
    ".SH ENVIRONMENT\n"
    ".TP\n"
    ".B HOME\n"
    "the home folder, which holds \\fI~/QuizDrill\\fR\n"
    ".TP\n"
    ".BR PAPERSIZE \", \" LC_PAPER\n"
    "the paper of the PDFs when neither \\fB\\-\\-paper\\fR nor the installed printer sets "
    "one, as libpaper reads them (then \\fI/etc/papersize\\fR)\n"
    ".TP\n"
    ".B XDG_DATA_DIRS\n"
    "the system's data folders, where the printouts' font DejaVu Sans Mono is looked for\n"
    ".TP\n"
    ".BR SDL_VIDEODRIVER \", \" SDL_AUDIODRIVER\n"
    "the display and sound driver of the window, as SDL reads them\n"
    ".TP\n"
    ".B PRINTER\n"
    "the print queue of \\fB\\-\\-printer lp\\fR, as \\fBlp\\fR(1) reads it\n"
    ".SH FILES\n"
    "In the working folder:\n"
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
    "right, score, seconds, the missed problems, every problem asked with its outcome and the "
    "number ranges of every finished set and drill\n"
    ".PP\n"
    "Installed with the program:\n"
    ".TP\n"
    ".I /usr/share/quizdrill/\n"
    "the shipped help file and printer database, found beside the installed program\n"
    ".TP\n"
    ".I /usr/share/doc/quizdrill/\n"
    "the README, the copyright and licences, the changelog\n"
    ".SH EXAMPLES\n"
    "Open the window, working in \\fI~/QuizDrill\\fR as the menu entry does:\n"
    ".PP\n"
    ".EX\n"
    "quizdrill\n"
    ".EE\n"
    ".PP\n"
    "Print 30 different addition worksheets for a class, each with its answer sheet, into one "
    "PDF in \\fI~/QuizDrill/printouts\\fR, with the setup and header chosen in the menus:\n"
    ".PP\n"
    ".EX\n"
    "quizdrill \\-\\-worksheets add \\-\\-sheets 30\n"
    ".EE\n"
    ".PP\n"
    "Drill in a window of 640 x 480 for Ann, the worksheets going to the print queue on A4:\n"
    ".PP\n"
    ".EX\n"
    "quizdrill \\-\\-scale 1 \\-\\-pupil Ann \\-\\-printer lp \\-\\-paper a4\n"
    ".EE\n"
    ".PP\n"
    "The same for the setup kept in the current folder, the PDF written as \\fIweek1.pdf\\fR "
    "there:\n"
    ".PP\n"
    ".EX\n"
    "quizdrill \\-\\-worksheets add \\-\\-sheets 30 \\-\\-folder . \\-\\-out week1.pdf\n"
    ".EE\n"
    ".PP\n"
    "Run the program without a window, press Down twice and keep the screen as a PNG:\n"
    ".PP\n"
    ".EX\n"
    "quizdrill \\-\\-headless \\-\\-keys \"<Down> <Down>\" \\-\\-shot main.png\n"
    ".EE\n"
    ".SH SEE ALSO\n"
    ".BR xdg\\-open (1),\n"
    ".BR lp (1),\n"
    ".BR papersize (5)\n";

// Adds one tagged paragraph. A row named "--sheets" with the value "N" gives the tag line
// "\fB\-\-sheets\fR \fIN\fR", with the description on the line below.
void AppendOption(std::string& page, const OptionRow& row) {
  // The font codes stay outside RoffText, because their backslashes must reach roff unescaped.
  page += ".TP\n\\fB" + RoffText(row.name) + "\\fR";
  if (TakesValue(row)) page += " \\fI" + RoffText(row.value) + "\\fR";
  // The description starts a line of its own, the place where a leading dot or quote would be
  // taken for a request, so the guard in RoffText matters here. A row without details falls back
  // to its summary, and the closing newline lets the next .TP start a line.
  page += "\n" + RoffText(row.details.empty() ? row.summary : row.details) + "\n";
}

// Writes the subsection heading and then the matching rows in table order, so reordering the table
// reorders the page. The heading is written even when no row matches.
void AppendGroup(std::string& page, std::string_view title, FrontEnds group) {
  page += ".SS " + std::string(title) + "\n";
  for (const OptionRow& row : OptionRows()) {
    // The test is for equality, not overlap: a row marked Both is listed under the Both heading
    // and is not repeated under Window or Headless.
    if (row.front_ends == group) AppendOption(page, row);
  }
}

}  // namespace

// Works through the text one character at a time, so the backslashes it adds are never escaped
// again. It must be applied once: a second pass would escape the first one's output. For example,
// ".a-b" becomes "\&.a\-b", and empty text stays empty.
std::string RoffText(std::string_view text) {
  std::string out;
  // \& prints nothing and has no width, but it moves the dot or quote away from the start of the
  // line. Only the first character of the text gets this guard.
  if (!text.empty() && (text.front() == '.' || text.front() == '\'')) out += "\\&";
  for (char c : text) {
    if (c == '\\') {
      // \e prints the escape character itself; a bare backslash would start an escape sequence
      // together with whatever follows it.
      out += "\\e";
    } else if (c == '-') {
      // \- gives a real minus sign, so that option names can be searched for and copied; a plain
      // hyphen may be typeset as a different character.
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

std::string ManPage(std::string_view version, std::string_view date) {
  // .TH has to come before the other macros because it sets up the page's header and footer. Its
  // arguments are the title, the section, the date, the source and the manual's name. The version
  // and date go in unescaped between double quotes, so they must not contain a double quote.
  std::string page = ".TH QUIZDRILL 6 \"" + std::string(date) + "\" \"quizdrill " +
                     std::string(version) + "\" \"Games Manual\"\n";
  page += kHead;
  page += ".SH OPTIONS\n";
  // A row appears on the page only if its front_ends value equals one of the four passed here; a
  // further FrontEnds value would need its own call.
  AppendGroup(page, "Window and headless mode", FrontEnds::Both);
  AppendGroup(page, "Window", FrontEnds::Window);
  AppendGroup(page, "Headless mode", FrontEnds::Headless);
  AppendGroup(page, "Class sets (also --paper, --folder and --user-folder)", FrontEnds::Worksheets);
  page += kTail;
  return page;
}

}  // namespace qd
