/*
 * Builds printout names from the job's start stamp and a description of what it holds.
 * PrintoutStem joins the two, ClassSetStem words it for several worksheets and falls back on
 * PrintoutStem for one, and CandidateName adds the number and extension.
 */
#include "host/printout/printout_names.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "model/operation.h"

namespace qd::printout {
namespace {

std::string TitleOf(std::optional<Operation> operation) {
  return operation ? std::string(TextsOf(*operation).title) : "";
}

std::string WithSheet(std::string what, int sheet_number) {
  // A sheet number of 0 or below counts as none and is left out.
  if (sheet_number > 0) what += " " + std::to_string(sheet_number);
  return what;
}

std::string WhatItIs(const PrintJob& job) {
  switch (job.kind) {
    case PrintJobKind::Worksheet: {
      const std::string title = TitleOf(job.operation);
      return WithSheet(title.empty() ? "Worksheet" : title + " worksheet", job.sheet_number);
    }
    case PrintJobKind::Results:
      return WithSheet("Results", job.sheet_number);
    case PrintJobKind::MissedProblems:
      return WithSheet("Missed problems", job.sheet_number);
    case PrintJobKind::Headers:
      return "Headers";
    case PrintJobKind::Other:
      break;
  }
  return "Printout";
}

}  // namespace

std::string StampText(const JobStamp& stamp) {
  // sscanf leaves the fields it cannot read at these values: "12-xx" gives 2026-12-01.
  int month = 1, day = 1, year = 2026;
  std::sscanf(stamp.date.c_str(), "%2d-%2d-%4d", &month, &day, &year);
  const long minutes = static_cast<long>(std::floor(stamp.seconds_since_midnight / 60));
  char text[32];
  // 34,299 seconds are 571 whole minutes, shown as 09.31. The remainders keep each field within
  // its width; 86,400 seconds wrap to 00.00 with the date unchanged.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02ld.%02ld", year % 10000, month % 100,
                day % 100, (minutes / 60) % 24, minutes % 60);
  return text;
}

std::string PrintoutStem(const PrintJob& job, const JobStamp& begun) {
  return StampText(begun) + " " + WhatItIs(job);
}

std::string ClassSetStem(Operation operation, int sheets, int sheet_number, const JobStamp& begun) {
  if (sheets == 1) {
    // The number is narrowed to 16 bits, so it must not exceed 32,767.
    return PrintoutStem({PrintJobKind::Worksheet, operation, static_cast<int16_t>(sheet_number)},
                        begun);
  }
  return StampText(begun) + " " + std::to_string(sheets) + " " + TitleOf(operation) + " worksheets";
}

std::string CandidateName(const std::string& stem, int n) {
  if (n <= 1) return stem + ".pdf";
  return stem + " (" + std::to_string(n) + ").pdf";
}

}  // namespace qd::printout
