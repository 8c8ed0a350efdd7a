// The names printouts get, saying what they hold: "2026-12-21 09.31 Addition worksheet 478",
// "... Results 512", "... Missed problems 512", "... Headers" (date and time the job began, what
// it is, its sheet number where it has one). Plain C++, shared by every front end.
#pragma once

#include <string>

#include "console/print_job.h"
#include "host/printout/print_jobs.h"

namespace qd::printout {

// "YYYY-MM-DD HH.MM" of a stamp.
std::string StampText(const JobStamp& stamp);

// The name of a job's printout, without folder and extension.
std::string PrintoutStem(const PrintJob& job, const JobStamp& begun);

// The name of a class set of `sheets` worksheets of `operation` in one printout: the single
// worksheet's name for one sheet, else "2026-12-21 09.31 30 Addition worksheets".
std::string ClassSetStem(Operation operation, int sheets, int sheet_number, const JobStamp& begun);

// The n-th name tried for a stem: "stem.pdf", then "stem (2).pdf", "stem (3).pdf" ...
std::string CandidateName(const std::string& stem, int n);

}  // namespace qd::printout
