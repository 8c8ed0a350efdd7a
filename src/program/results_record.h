// The record of results as the drill sees it: each finished set and drill is handed over here,
// and the pupil's name comes from here. The one start-up puts its results port behind it
// (host/results_port.h); the drill never knows where the rows go.
#pragma once

#include <string>

#include "model/drill_result.h"

namespace qd {

class ResultsRecord {
 public:
  virtual ~ResultsRecord() = default;

  // A set of a drill, or a whole drill, is finished. Never fails as far as the program is
  // concerned: the port behind it tells the front end what could not be kept.
  virtual void Keep(const DrillResult& result) = 0;
  // The pupil's name for the result report (code page 437, printable); empty when unknown.
  virtual std::string PupilName() const = 0;
};

// A record that keeps nothing and knows no name: for a context built without a results port.
class NoResultsRecord final : public ResultsRecord {
 public:
  void Keep(const DrillResult& /*result*/) override {}
  std::string PupilName() const override { return {}; }
};

inline ResultsRecord& NoResults() {
  static NoResultsRecord none;
  return none;
}

}  // namespace qd
