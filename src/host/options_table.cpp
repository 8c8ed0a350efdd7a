/*
 * Checks a command line against one constant table of options and builds the help text from the
 * same rows. SplitCommandLine takes the arguments one by one, finds each row through FindForm,
 * tests it against the front end with TakenBy and pairs it with its value, which may come from the
 * argument after it. HelpText walks the rows group by group and wraps their summaries into a fixed
 * column. Options come back as pointers into the table with the value as raw text: nothing here
 * carries an option out or checks what a value means.
 */
#include "host/options_table.h"

#include <algorithm>
#include <array>

namespace qd {
namespace {

using enum FrontEnds;

// One row per option; see the header for how to add one.
constexpr std::array kOptionRows = {
    OptionRow{"--folder", "DIR", Both,
              "keep the program's files in DIR (made when missing; . for the current folder)",
              "Works in DIR, taken from the current folder, instead of ~/QuizDrill (the window "
              "and class sets) or the current folder (the headless mode): the setup, headers, "
              "installed printer and printouts/ are kept there, and the shipped help file and "
              "printer database are copied in. --folder . works in the current folder."},
    OptionRow{"--user-folder", "", Both,
              "keep the program's files in ~/QuizDrill (the window's and class sets' default)",
              "Works in the per-user folder ~/QuizDrill, made on first start. The shipped help "
              "file and printer database are copied in when missing and refreshed when the "
              "installed ones are newer; the user's own files are never overwritten."},
    OptionRow{"--printer", "KIND", Both,
              "pdf (a PDF per print job in printouts/), lp (the print queue), raw:FILE (the "
              "printer bytes appended to FILE) or none; default pdf in the window, none "
              "headless",
              ""},
    OptionRow{"--paper", "SIZE", Both,
              "the paper of the PDFs: letter or a4; without it the installed printer's codes "
              "choose, then the system's paper setting, then letter",
              "Without --paper a PCL page-size code the installed printer sends (ESC & l 26 A "
              "for A4, ESC & l 2 A for letter, as the shipped PCL entries do in their Set Page "
              "line) chooses the paper, as a PCL printer honours it; without one, the system's "
              "paper setting as libpaper reads it (PAPERSIZE, /etc/papersize, then LC_PAPER); "
              "else letter."},
    OptionRow{"--pupil", "NAME", Both,
              "the pupil's name: on the result report's NAME line and in RESULTS.CSV",
              "Every finished set and drill is appended to RESULTS.CSV in the working folder; "
              "NAME fills its pupil column and the NAME line of the printed result report. At "
              "most 40 characters of the PC's character set, no control characters."},
    OptionRow{"--hub", "URL", Both,
              "join the working folder to a class on the class hub at URL (with --class)",
              "With --class CODE, joins the working folder once to the class of CODE on the class "
              "hub at URL (http://HOST:PORT or https://HOST), kept in QUIZDRIL.HUB, which only "
              "the user may read. From then on every start asks the pupil's name from the class "
              "list (unless --pupil gives it), and every finished set and drill is put in "
              "OUTBOX.TXT and sent to the hub in the background: a hub that does not answer gets "
              "the rows later, each once. Until the hub has them, the window says how many wait "
              "at start and after each drill."},
    OptionRow{"--class", "CODE", Both, "the class's join code, from the teacher (with --hub)", ""},
    OptionRow{"--fullscreen", "", Window, "start full screen (Alt+Enter switches at any time)", ""},
    OptionRow{"--scale", "N", Window,
              "window size N times 640x480 (1 to 8; default: the largest that fits the screen)",
              ""},
    OptionRow{"--mute", "", Window, "no sound", ""},
    OptionRow{"--headless", "", Headless, "run without a window, on a virtual clock, for scripts",
              "Runs the whole program without a window or sound device on a virtual clock: time "
              "passes only while the program waits. The run ends when the program ends or when "
              "it waits for a key and the script is used up; then the dumps are written. Exit "
              "status 0, 1 on an internal failure, 2 on a usage error."},
    OptionRow{"--keys", "TOKENS", Headless,
              "the keys to press: words type their characters; <Enter> <Esc> <F10> <Down> "
              "<wait S> <shot F.png> ... are keys, waits and dumps",
              "Blank-separated tokens. A word types each of its characters; <Enter> <Esc> "
              "<Space> <Tab> <BS> <CtrlBS> <Up> <Down> <Left> <Right> <PgUp> <PgDn> <Home> <End> "
              "<Del> <F1> <F10> are those keys; <wait S> lets S seconds pass; <shot F.png>, "
              "<text F.txt> and <attrs F.txt> dump the screen when the program next waits; "
              "<printer-fault N [K]>, <printer-ok>, <disk-fault N [K]> and <disk-ok> make "
              "printer or file operations fail with device error N (from the K-th on) or work "
              "again."},
    OptionRow{"--script", "FILE", Headless, "read the key tokens from FILE instead of --keys", ""},
    OptionRow{"--date", "MM-DD-YYYY", Headless, "the date of the virtual clock (01-01-2026)", ""},
    OptionRow{"--time", "HH:MM:SS", Headless, "the time the virtual clock starts at (12:00:00)",
              ""},
    OptionRow{"--shot", "FILE.png", Headless, "the last screen as a PNG, one pixel per pixel", ""},
    OptionRow{"--text", "FILE.txt", Headless, "the last screen as 25 lines of 80 characters", ""},
    OptionRow{"--attrs", "FILE.txt", Headless,
              "the colours of the last screen, two hex digits a cell", ""},
    OptionRow{"--printer-out", "FILE", Headless, "every printer byte of the run, raw", ""},
    OptionRow{"--sound-log", "FILE", Headless,
              "one line per note: frequency in Hz and length in ticks", ""},
    OptionRow{"--worksheets", "OPERATION", Worksheets,
              "print a class set: add, subtract, multiply, divide or variety worksheets into one "
              "PDF, without a window",
              "Makes a class set without going through the menus, in the working folder with its "
              "setup line, active header and installed printer: --sheets different worksheets "
              "of OPERATION (add, subtract, multiply, divide or variety), each freshly generated "
              "with a sheet number of its own, then their answer sheets in the same order, all "
              "in one PDF. Each sheet is what the Print menu prints. The PDF's path is printed "
              "on standard output. Exit status 0, 1 when the sheets could not be made, 2 on a "
              "usage error."},
    OptionRow{"--sheets", "N", Worksheets, "how many worksheets (1 to 200, default 1)", ""},
    OptionRow{"--no-answers", "", Worksheets, "the worksheets without their answer sheets", ""},
    OptionRow{"--out", "FILE.pdf", Worksheets,
              "write the class set to FILE.pdf instead of printouts/ (an existing file is "
              "replaced only when it is a PDF; - is standard output)",
              ""},
    OptionRow{"--seed", "N", Worksheets,
              "make the same set each time for the same N (0 to 999999); without it every set "
              "is new",
              "Each class set starts its sheets at a point drawn from the system's random "
              "source, so that two sets share a sheet only by rare chance. With --seed N the "
              "set comes out the same each time for the same N, setup, header and printer: to "
              "print a set again."},
    OptionRow{"--help", "", Both, "this text", ""},
    OptionRow{"--version", "", Both, "the version", ""},
};

constexpr std::size_t kHelpColumn = 22;  // where the summaries start
constexpr std::size_t kHelpWidth = 80;

// Looks up one argument in any spelling: "-h", the bare name or "name=value". `value` is written
// only in the last form, where has_value tells the caller not to take the next argument. The
// result is nullptr when the name is in no row.
const OptionRow* FindForm(std::string_view arg, std::string& value, bool& has_value) {
  has_value = false;
  if (arg == "-h") return FindOption("--help");
  if (const OptionRow* row = FindOption(arg)) return row;
  // The first "=" splits, so a value may hold more of them: "--pupil=a=b" gives the name --pupil
  // and the value "a=b".
  std::size_t equals = arg.find('=');
  if (equals == std::string_view::npos) return nullptr;
  const OptionRow* row = FindOption(arg.substr(0, equals));
  if (row) {
    value = std::string(arg.substr(equals + 1));
    // Set even when nothing follows the "=": "--pupil=" is a given, empty value, not a missing
    // one.
    has_value = true;
  }
  return row;
}

// Expects a row that TakenBy has just refused for this front end, and the order of the tests
// relies on it. Past the first two, the row belongs to the window or the headless mode and the
// front end is the other one, so --scale in the headless mode "works only in the window".
std::string WrongFrontEnd(const OptionRow& row, FrontEnds front_end) {
  if (row.front_ends == Worksheets) return std::string(row.name) + " works only with --worksheets";
  if (front_end == Worksheets) return std::string(row.name) + " does not go with --worksheets";
  return std::string(row.name) +
         (front_end == Window ? " works only with --headless" : " works only in the window");
}

// Appends `text` wrapped to kHelpWidth, continuation lines indented to kHelpColumn.
void AppendWrapped(std::string& out, std::string_view text, std::size_t column) {
  while (!text.empty()) {
    // `column` counts what the caller has already put on this line. It must not pass kHelpWidth,
    // because the subtraction is unsigned and would wrap to a huge room. A line started at column
    // 25 has 55 characters left.
    std::size_t room = kHelpWidth - column;
    std::size_t cut = text.size();
    if (cut > room) {
      // Searching from index `room` itself lets a blank just past the last column end the line, so
      // the text may fill all 80 columns.
      cut = text.rfind(' ', room);
      // A word longer than the room offers no blank to break at and is cut at the width. An npos
      // left in `cut` would run remove_prefix past the end of the text.
      if (cut == std::string_view::npos || cut == 0) cut = room;
    }
    out += text.substr(0, cut);
    out += '\n';
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (!text.empty()) out += std::string(kHelpColumn, ' ');
    // The first line may start further right than the others, so its column holds for one pass
    // only.
    column = kHelpColumn;
  }
}

// Lists the rows whose front_ends equals `group` exactly. Rows for Both therefore stand once,
// under their own title, and are not repeated for the window and the headless mode.
void AppendGroup(std::string& out, std::string_view title, FrontEnds group) {
  out += '\n';
  out += title;
  out += '\n';
  for (const OptionRow& row : kOptionRows) {
    if (row.front_ends != group) continue;
    std::string left = "  " + std::string(row.name);
    if (TakesValue(row)) left += " " + std::string(row.value);
    // Pads to the summary column but always keeps one blank. "  --scale N" has 11 characters and
    // gets 11 blanks; "  --worksheets OPERATION" has 24, so it gets a single blank and its summary
    // starts at column 25.
    left += left.size() + 1 < kHelpColumn ? std::string(kHelpColumn - left.size(), ' ') : " ";
    out += left;
    AppendWrapped(out, row.summary, left.size());
  }
}

}  // namespace

// The table has static storage, so the span and the row pointers from FindOption stay valid for
// the whole run and are never freed.
std::span<const OptionRow> OptionRows() { return kOptionRows; }

const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptionRows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// The placeholder shown in the help also decides the parsing: a row with an empty `value` is a
// flag, and SplitCommandLine then accepts no value for it.
bool TakesValue(const OptionRow& row) { return !row.value.empty(); }

// The shared options a class set has a use for.
constexpr std::array<std::string_view, 5> kSharedWithWorksheets{
    "--paper", "--folder", "--user-folder", "--help", "--version"};

// For a class set Both is not enough: --pupil and --printer are rows for Both, yet they are
// refused because kSharedWithWorksheets does not name them. The window and the headless mode take
// every row for Both and those of their own.
bool TakenBy(const OptionRow& row, FrontEnds front_end) {
  if (front_end == Worksheets) {
    return row.front_ends == Worksheets ||
           std::find(kSharedWithWorksheets.begin(), kSharedWithWorksheets.end(), row.name) !=
               kSharedWithWorksheets.end();
  }
  return row.front_ends == Both || row.front_ends == front_end;
}

// Stops at the first error, and `options` then holds just what came before it, so ok() must be
// asked before they are used. An option given twice is kept twice, in order. There are no
// free-standing arguments: a word that is no option and follows none that wants a value is
// reported as an unknown option.
SplitResult SplitCommandLine(const std::vector<std::string>& args, FrontEnds front_end) {
  SplitResult result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    GivenOption given;
    bool has_value = false;
    given.row = FindForm(args[i], given.value, has_value);
    if (!given.row) {
      result.error = "unknown option \"" + args[i] + "\" (see --help)";
    } else if (!TakenBy(*given.row, front_end)) {
      result.error = WrongFrontEnd(*given.row, front_end);
    } else if (has_value && !TakesValue(*given.row)) {
      result.error = std::string(given.row->name) + " takes no value";
    } else if (TakesValue(*given.row) && !has_value) {
      if (i + 1 >= args.size()) {
        result.error = std::string(given.row->name) + " needs a value";
      } else {
        // Takes the next argument whatever it looks like, so "--out -" works, and moves `i` on so
        // that the loop does not read the value as an option.
        given.value = args[++i];
      }
    }
    if (!result.ok()) return result;
    result.options.push_back(std::move(given));
  }
  return result;
}

// Each FrontEnds value gets one AppendGroup call, which together list every row once; a new value
// needs a call here or its rows go unlisted.
std::string HelpText() {
  std::string text =
      "usage: quizdrill [OPTION]...\n"
      "       quizdrill --headless (--keys \"TOKENS\" | --script FILE) [OPTION]...\n"
      "       quizdrill --worksheets OPERATION [--sheets N] [OPTION]...\n"
      "QUIZ DRILL, an arithmetic drill and worksheet program, in a window, or scripted\n"
      "without one (--headless). The window and the class sets keep the program's files\n"
      "in ~/QuizDrill, however they are started; the headless mode keeps them in the\n"
      "current folder. --folder DIR chooses another (--folder . the current one); paths\n"
      "given on the command line are taken from the current folder.\n";
  AppendGroup(text, "Options of the window and the headless mode:", Both);
  AppendGroup(text, "Options of the window:", Window);
  text +=
      "Keys of the window: F12 opens the last printout with the desktop's PDF viewer;\n"
      "Alt+Enter switches full screen.\n";
  AppendGroup(text, "Options of the headless mode:", Headless);
  // The title names shared options by hand because their rows are printed under the first group;
  // it has to follow changes to kSharedWithWorksheets.
  AppendGroup(text, "Class sets (also --paper, --folder, --user-folder):", Worksheets);
  return text;
}

std::string VersionText() { return "quizdrill " QD_VERSION; }

}  // namespace qd
