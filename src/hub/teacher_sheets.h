// The sheets of missed facts a teacher prints for a class: one page per pupil with the pupil's
// name and their own most-missed facts as problems to practise, printed by the program's own
// printing code (printing/print_worksheet.h, laid out as the drill's missed problems) and drawn
// by its PDF printer (host/printout), so that they look like every other printout.
#pragma once

#include <string>
#include <vector>

#include "hub/teacher_stats.h"

namespace qd::hub {

// The most facts a pupil's sheet holds: the missed problems' rows of ten, three rows.
inline constexpr std::size_t kSheetFacts = 30;

struct PupilSheet {
  std::string pupil;
  std::vector<FactCount> facts;  // the pupil's most missed first
};

// The PDF of `sheets` in order: each pupil's page, and after it the same page with the answers
// under the problems when `answers`. The sheets are numbered from 101 in order. Empty, with the
// reason in `error`, when the PDF could not be drawn.
std::string MissedFactsPdf(const std::vector<PupilSheet>& sheets, bool answers, std::string& error);

}  // namespace qd::hub
