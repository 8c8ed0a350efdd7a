/*
 * Assembles a roff manual page as one string: a title line, fixed opening sections, a COMMANDS and
 * an OPTIONS section built from table rows, and fixed closing sections. The rows come from
 * hub::CommandRows and hub::HubOptionRows, so a row added there appears here without a change.
 * Table text passes through RoffText, while the fixed text carries its roff escapes by hand.
 */
#include "hub_man_page.h"

#include "hub/hub_options.h"
#include "man_page.h"

namespace qd {
namespace {

// This text goes out unprocessed, so an option's hyphens are written \- here, and a macro such as
// .PP must start its own line.
constexpr std::string_view kHead =
    ".SH NAME\n"
    "quizdrill-hub \\- the class hub of QUIZ DRILL, where pupils' results meet\n"
    ".SH SYNOPSIS\n"
    ".B quizdrill-hub\n"
    "\\fICOMMAND\\fR [\\fIARGUMENT\\fR] [\\fIOPTION\\fR]...\n"
    ".SH DESCRIPTION\n"
    "\\fBquizdrill-hub\\fR is a server a school runs on one machine of its network. The "
    "programs of the pupils send it the result of every finished set and drill; teachers log "
    "in with a name and password, make classes with a join code of six characters, keep their "
    "class lists and read their classes' results, as JSON or CSV. It also serves the browser "
    "build of QUIZ DRILL.\n"
    ".PP\n"
    "Its data are kept in the SQLite database \\fIhub.db\\fR in its folder (in WAL mode, each "
    "acknowledged result synced to the disk), or with \\fB\\-\\-database\\fR in a PostgreSQL "
    "database that several hubs share. The schema is made or brought up to date at start.\n";

constexpr std::string_view kTail =
    ".SH FILES\n"
    ".TP\n"
    ".I ~/QuizDrillHub/hub.db\n"
    "the hub's database, unless \\fB\\-\\-folder\\fR or \\fB\\-\\-database\\fR says otherwise; "
    "the installed service keeps it in \\fI/var/lib/quizdrill-hub\\fR\n"
    ".TP\n"
    ".I /usr/share/quizdrill/web/\n"
    "the browser build the hub serves\n"
    ".SH EXIT STATUS\n"
    "0 when the command did its work (and for \\fBserve\\fR, when it was stopped by SIGINT or "
    "SIGTERM), 1 when it could not, said on standard error, 2 on a usage error.\n"
    ".SH SEE ALSO\n"
    ".BR quizdrill (6)\n";

}  // namespace

std::string HubManPage(std::string_view version) {
  // The empty third field is the date, so the page carries none.
  std::string page = ".TH QUIZDRILL-HUB 8 \"\" \"quizdrill-hub " + std::string(version) +
                     "\" \"System Manager's Manual\"\n";
  page += kHead;
  page += ".SH COMMANDS\n";
  for (const hub::CommandRow& row : hub::CommandRows()) {
    // .TP takes the next line as the tag and what follows as its indented text, so words and
    // argument must share one line.
    page += ".TP\n\\fB" + RoffText(row.words) + "\\fR";
    if (!row.argument.empty()) page += " \\fI" + RoffText(row.argument) + "\\fR";
    page += "\n" + RoffText(row.summary) + "\n";
  }
  page += ".SH OPTIONS\n";
  for (const hub::HubOptionRow& row : hub::HubOptionRows()) {
    page += ".TP\n\\fB" + RoffText(row.name) + "\\fR";
    if (!row.value.empty()) page += " \\fI" + RoffText(row.value) + "\\fR";
    // An option without details falls back to its summary.
    page += "\n" + RoffText(row.details.empty() ? row.summary : row.details) + "\n";
  }
  page += kTail;
  return page;
}

}  // namespace qd
