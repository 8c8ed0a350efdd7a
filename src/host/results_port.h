// The results port of the one start-up: each finished set and drill the program hands over is
// stamped with the pupil's name and the front end's clock and given to every place the front end
// said rows go (RESULTS.CSV, an outbox). A place that fails is told to the front end; the drill
// goes on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/host.h"
#include "host/pupil_name.h"
#include "model/drill_result.h"
#include "program/results_record.h"

namespace qd {

// One finished result as it is kept.
struct ResultEntry {
  DrillResult result;
  std::string pupil;  // UTF-8; empty when the front end was given no name
  std::string date;   // the front end's "MM-DD-YYYY"
  double seconds_since_midnight = 0;
};

// A place where rows go. Keep must not block on anything slow (a network): a sender takes its
// rows from where this put them.
class ResultRows {
 public:
  virtual ~ResultRows() = default;
  // Keeps `entry`: "" or what went wrong, for a person.
  virtual std::string Keep(const ResultEntry& entry) = 0;
};

// RESULTS.CSV (host/results_log.h): a row per entry, appended whole and synced.
class ResultsFile final : public ResultRows {
 public:
  explicit ResultsFile(std::string path);
  std::string Keep(const ResultEntry& entry) override;

 private:
  std::string path_;
};

// What a front end hands the start-up for the record of results.
struct ResultsSetup {
  PupilName pupil;
  std::vector<std::unique_ptr<ResultRows>> rows;             // where rows go, in this order
  std::function<void(const std::string& failure)> not_kept;  // a place failed (may be empty)
};

// The usual setup of a front end on a real folder: rows to RESULTS.CSV of the current folder.
ResultsSetup ResultsToFile(PupilName pupil,
                           std::function<void(const std::string& failure)> not_kept);

class ResultsPort final : public ResultsRecord {
 public:
  // `clock` tells the date and time of each entry; it must outlive the port.
  ResultsPort(Host& clock, ResultsSetup setup);

  void Keep(const DrillResult& result) override;
  std::string PupilName() const override { return setup_.pupil.cp437; }
  // The pupil the front end asked for, for every row from now on.
  void SetPupil(qd::PupilName pupil) { setup_.pupil = std::move(pupil); }

 private:
  Host& clock_;
  ResultsSetup setup_;
};

}  // namespace qd
