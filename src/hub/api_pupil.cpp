// The calls of pupils' programs and of anyone: joining a class, sending rows, the health check.
#include <algorithm>
#include <cctype>

#include "hub/api.h"
#include "hub/request_facts.h"
#include "hub/secrets.h"
#include "hub/text_checks.h"

namespace qd::hub {
namespace {

using nlohmann::json;

// A join code as a pupil may type it: blanks around it and small letters are forgiven.
std::string CodeAsTyped(const json& code) {
  if (!code.is_string()) return {};
  std::string text(Trimmed(code.get<std::string>()));
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The rows of a request checked, or nothing with 413/400 set; nothing of a request with one bad
// row is stored.
std::optional<std::vector<ResultRow>> Rows(const json& body, httplib::Response& response) {
  const auto it = body.find("rows");
  if (it == body.end() || !it->is_array()) {
    Fail(response, 400, "rows must be a list of rows");
    return std::nullopt;
  }
  if (it->size() > kMaxRowsPerRequest) {
    Fail(response, 413, "at most " + std::to_string(kMaxRowsPerRequest) + " rows a request");
    return std::nullopt;
  }
  std::vector<ResultRow> rows;
  rows.reserve(it->size());
  for (std::size_t i = 0; i < it->size(); ++i) {
    auto parsed = ParseRow((*it)[i]);
    if (auto* problem = std::get_if<std::string>(&parsed)) {
      Fail(response, 400, "rows[" + std::to_string(i) + "]." + *problem);
      return std::nullopt;
    }
    rows.push_back(std::move(std::get<ResultRow>(parsed)));
  }
  return rows;
}

// The open class of a code as typed, or nothing.
std::optional<ClassInfo> OpenClass(Store& store, const json& code_field) {
  const std::string code = CodeAsTyped(code_field);
  std::optional<ClassInfo> info =
      code.size() == kJoinCodeLength ? store.FindClassByCode(code) : std::nullopt;
  if (info && !info->open) return std::nullopt;
  return info;
}

constexpr const char* kNoSuchClass = "no open class has that code; ask your teacher for it";

}  // namespace

// What a pupil who has the code sees before joining: the class's name and its list of names to
// pick from (empty when the teacher gave none).
void Api::ClassList(const Request& request, Response& response) {
  const std::optional<json> body = BodyObject(request, response);
  if (!body) return;
  const std::optional<ClassInfo> info = OpenClass(store_, body->value("code", json()));
  if (!info) return Fail(response, 404, kNoSuchClass);
  Reply(response, 200,
        {{"class", info->name},
         {"pupils", store_.Roster(info->id)},
         {"roster_only", info->roster_only}});
}

void Api::Join(const Request& request, Response& response) {
  const std::optional<json> body = BodyObject(request, response);
  if (!body) return;
  const json pupil_field = body->value("pupil", json());
  if (!pupil_field.is_string()) return Fail(response, 400, "pupil must be a string");
  const std::string pupil(Trimmed(pupil_field.get<std::string>()));
  if (auto problem = NameProblem(pupil_field.get<std::string>(), kMaxPupilChars)) {
    return Fail(response, 400, "pupil " + *problem);
  }
  const std::optional<ClassInfo> info = OpenClass(store_, body->value("code", json()));
  if (!info) return Fail(response, 404, kNoSuchClass);
  if (info->roster_only && !store_.OnRoster(info->id, pupil)) {
    return Fail(response, 403, "that name is not on the class list; ask your teacher");
  }
  const std::string token = NewToken();
  store_.AddPupilToken(TokenHash(token), info->id, pupil);
  Reply(response, 200, {{"token", token}, {"class", info->name}, {"pupil", pupil}});
}

void Api::PostResults(const Request& request, Response& response) {
  const std::optional<std::string> token = BearerToken(request);
  const std::optional<PupilToken> pupil =
      token ? store_.FindPupilToken(TokenHash(*token)) : std::nullopt;
  if (!pupil) return Fail(response, 401, "this needs a pupil's token (Authorization: Bearer)");
  const std::optional<json> body = BodyObject(request, response);
  if (!body) return;
  std::optional<std::vector<ResultRow>> rows = Rows(*body, response);
  if (!rows) return;
  const BatchOutcome outcome = committer_.Commit({pupil->class_id, pupil->pupil, std::move(*rows)});
  Reply(response, 200, {{"stored", outcome.stored}, {"already", outcome.already}});
}

void Api::Health(const Request&, Response& response) {
  try {
    store_.Ping();
    Reply(response, 200, {{"status", "ok"}});
  } catch (const StoreError& error) {
    Fail(response, 503, "the hub's database does not answer");
  }
}

}  // namespace qd::hub
