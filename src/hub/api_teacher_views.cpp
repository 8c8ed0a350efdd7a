// The teacher's pages' own calls: the class at a glance, the facts to reteach and the sheets of
// missed facts, worked out in the hub (teacher_stats.h) so that a page draws a term of a class's
// rows without fetching them.
#include <iostream>

#include "hub/api.h"
#include "hub/teacher_sheets.h"
#include "hub/teacher_stats.h"

namespace qd::hub {
namespace {

using nlohmann::json;

// A missing value becomes null, so that a page can tell "not known" from a real 0.
json OptionalNumber(const std::optional<double>& value) {
  return value ? json(*value) : json(nullptr);
}

// Turns one pupil's line of the glance into JSON. The scores are keyed by operation, and they
// start as an object so that a pupil with no scores gives {} and not null.
json GlanceJson(const PupilGlance& line) {
  json scores = json::object();
  for (const auto& [operation, s] : line.scores) {
    scores[operation] = {{"last", s.last}, {"best", s.best}};
  }
  // An empty last_seen goes out as null, like the two optional numbers, so a page has one test for
  // a value that is absent.
  return {{"pupil", line.pupil},
          {"drills", line.drills},
          {"scores", scores},
          {"seconds_per_problem", OptionalNumber(line.seconds_per_problem)},
          {"trend", OptionalNumber(line.trend)},
          {"last_seen", line.last_seen.empty() ? json(nullptr) : json(line.last_seen)}};
}

// The sign is made a string of one character because the JSON library takes a bare char for an
// integer: '+' would go out as 43.
json FactJson(const FactCount& fact) {
  return {{"sign", std::string(1, fact.sign)},
          {"top", fact.top},
          {"bottom", fact.bottom},
          {"asked", fact.asked},
          {"missed", fact.missed}};
}

}  // namespace

// Answers with one line per pupil, summed up row by row as the store hands the rows over.
// TeachersClass and Filter both get the response; when either returns nothing this method ends
// without a reply of its own.
void Api::ClassGlanceView(const Request& request, Response& response) {
  const std::optional<ClassInfo> info = TeachersClass(request, response, false);
  if (!info) return;
  const std::optional<ResultFilter> filter = Filter(request, response);
  if (!filter) return;
  GlanceSums sums;
  ForEachClassResult(
      store_, info->id, *filter, [&sums](const StoredRow& row) { sums.Add(row); },
      RowParts::kCounts);
  // Of all the class's rows each pupil's newest is their last seen; of a range the store looks
  // it up among all.
  const bool every_row = filter->from.empty() && filter->to.empty() && filter->pupil.empty() &&
                         filter->operation.empty();
  // A pupil who drilled only before the filter's first day has no row in the sums, so with a
  // filter the dates must come from the store. The same map then serves both to list the pupils
  // and to fill their lines.
  const std::map<std::string, std::string> seen =
      every_row ? sums.Newest() : store_.LastSeen(info->id);
  json pupils = json::array();
  for (const PupilGlance& line : sums.Lines(ClassPupils(store_.Roster(info->id), seen), seen)) {
    pupils.push_back(GlanceJson(line));
  }
  Reply(response, 200, {{"pupils", std::move(pupils)}});
}

// Counts the asked problems of the filtered rows once and answers with two lists drawn from that
// count: all the facts, and the most missed ones, whose entries also carry the fact in words.
void Api::ClassFactsView(const Request& request, Response& response) {
  const std::optional<ClassInfo> info = TeachersClass(request, response, false);
  if (!info) return;
  const std::optional<ResultFilter> filter = Filter(request, response);
  if (!filter) return;
  FactCounts counts;
  ForEachClassResult(
      store_, info->id, *filter, [&counts](const StoredRow& row) { counts.Add(row); },
      RowParts::kAsked);
  const std::vector<FactCount> facts = counts.Facts();
  json all = json::array();
  for (const FactCount& fact : facts) all.push_back(FactJson(fact));
  json most = json::array();
  for (const FactCount& fact : MostMissed(facts, kMostMissedListed)) {
    json entry = FactJson(fact);
    entry["words"] = FactInWords(fact);
    most.push_back(std::move(entry));
  }
  Reply(response, 200, {{"facts", std::move(all)}, {"most_missed", std::move(most)}});
}

// Draws a PDF with a sheet for each pupil of the class. The filter limits which rows are counted,
// not which pupils get a sheet.
void Api::MissedFactsSheets(const Request& request, Response& response) {
  const std::optional<ClassInfo> info = TeachersClass(request, response, false);
  if (!info) return;
  std::optional<ResultFilter> filter = Filter(request, response);
  if (!filter) return;
  const std::string answers = request.get_param_value("answers");
  // An absent or empty value passes and means the same as 0, since only "1" turns the answers on
  // below.
  if (!answers.empty() && answers != "0" && answers != "1") {
    return Fail(response, 400, "answers must be 0 or 1");
  }
  filter->pupil.clear();  // every pupil of the class has a sheet
  std::map<std::string, FactCounts> by_pupil;
  ForEachClassResult(
      store_, info->id, *filter,
      [&by_pupil](const StoredRow& row) { by_pupil[row.pupil].Add(row); }, RowParts::kAsked);
  std::vector<PupilSheet> sheets;
  // The pupils come from the roster and the last-seen dates, not from the counted rows, so a pupil
  // with no row in the range still gets a sheet, with an empty list of facts.
  for (const std::string& pupil : ClassPupils(store_.Roster(info->id), store_.LastSeen(info->id))) {
    PupilSheet sheet{pupil, {}};
    if (const auto it = by_pupil.find(pupil); it != by_pupil.end()) {
      sheet.facts = MostMissed(it->second.Facts(), kSheetFacts);
    }
    sheets.push_back(std::move(sheet));
  }
  if (sheets.empty()) return Fail(response, 404, "the class has no pupils yet");
  std::string error;
  const std::string pdf = MissedFactsPdf(sheets, answers == "1", error);
  // An empty PDF is the sign of failure. The detail goes to the hub's error output and the caller
  // gets a fixed sentence.
  if (pdf.empty()) {
    std::cerr << "quizdrill-hub: the sheets of missed facts failed: " << error << '\n';
    return Fail(response, 500, "the sheets of missed facts could not be drawn");
  }
  // The quotes keep the file name in one piece, as it has spaces in it.
  response.set_header("Content-Disposition",
                      "attachment; filename=\"" + info->code + " missed facts.pdf\"");
  response.set_content(pdf, "application/pdf");
}

}  // namespace qd::hub
