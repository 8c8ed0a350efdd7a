/*
 * Stamps each finished result with the pupil, date and time and hands it to the places of the
 * setup in turn; ResultsToFile sets up RESULTS.CSV as the only one.
 */
#include "host/results_port.h"

#include <utility>

#include "host/results_log.h"

namespace qd {

ResultsFile::ResultsFile(std::string path) : path_(std::move(path)) {}

std::string ResultsFile::Keep(const ResultEntry& entry) {
  return AppendResultRow(
      ResultRow(entry.result, entry.pupil, entry.date, entry.seconds_since_midnight), path_);
}

ResultsSetup ResultsToFile(PupilName pupil,
                           std::function<void(const std::string& failure)> not_kept) {
  ResultsSetup setup;
  setup.pupil = std::move(pupil);
  setup.rows.push_back(std::make_unique<ResultsFile>(kResultsFile));
  setup.not_kept = std::move(not_kept);
  return setup;
}

ResultsPort::ResultsPort(Host& clock, ResultsSetup setup)
    : clock_(clock), setup_(std::move(setup)) {}

void ResultsPort::Keep(const DrillResult& result) {
  // Made once before the loop, so every place records the same moment.
  const ResultEntry entry{result, setup_.pupil.utf8, clock_.Date(), clock_.SecondsSinceMidnight()};
  for (const auto& rows : setup_.rows) {
    // A failure is reported and the loop goes on, so the later places still get the row.
    std::string failure = rows->Keep(entry);
    if (!failure.empty() && setup_.not_kept) setup_.not_kept(failure);
  }
}

}  // namespace qd
