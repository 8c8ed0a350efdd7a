// The teacher's calls: login and logout, classes, rosters, reading results.
#include <ctime>
#include <functional>
#include <memory>

#include "hub/api.h"
#include "hub/request_facts.h"
#include "hub/secrets.h"
#include "hub/text_checks.h"

namespace qd::hub {
namespace {

using nlohmann::json;

// Bounds the loop in AddClass, so that a run of codes already taken ends in a 503 and not in an
// endless request.
constexpr int kCodeDraws = 20;  // join codes drawn before a new class gives up

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// ListClasses and ChangeClass both answer with this form, so a field changed here changes both;
// AddClass writes its own shorter one.
json ClassJson(const ClassInfo& info) {
  return {{"id", info.id},
          {"name", info.name},
          {"code", info.code},
          {"open", info.open},
          {"roster_only", info.roster_only}};
}

// Login and Logout share this so that name and path agree: a browser drops a cookie only when the
// replacement has the same ones. Logout passes an empty token and a max_age of 0, which makes the
// browser delete it at once. HttpOnly keeps the token from the page's scripts.
std::string SessionCookie(const std::string& token, int64_t max_age, bool secure) {
  return std::string(kSessionCookie) + "=" + token +
         "; Path=/; Max-Age=" + std::to_string(max_age) + "; HttpOnly; SameSite=Strict" +
         (secure ? "; Secure" : "");
}

// A string field of `body`, or nothing with 400 naming it.
std::optional<std::string> StringField(const json& body, const char* name,
                                       httplib::Response& response) {
  const auto it = body.find(name);
  // A field that is null or a number is refused just like a missing one.
  if (it == body.end() || !it->is_string()) {
    Fail(response, 400, std::string(name) + " must be a string");
    return std::nullopt;
  }
  return it->get<std::string>();
}

// A checked name field of `body` without its outer blanks, or nothing with 400 naming it.
std::optional<std::string> NameField(const json& body, const char* name, std::size_t max_chars,
                                     httplib::Response& response) {
  std::optional<std::string> value = StringField(body, name, response);
  if (!value) return std::nullopt;
  // The check sees the value as it was sent; the outer blanks come off only in the returned copy.
  if (auto problem = NameProblem(*value, max_chars)) {
    Fail(response, 400, std::string(name) + " " + *problem);
    return std::nullopt;
  }
  return std::string(Trimmed(*value));
}

// The roster's names checked and trimmed, each once; nothing with 400 naming the first bad one.
std::optional<std::vector<std::string>> Pupils(const json& body, httplib::Response& response) {
  const auto it = body.find("pupils");
  // A missing field, a value that is not a list and a list over the limit share one answer. An
  // empty list passes and gives an empty roster.
  if (it == body.end() || !it->is_array() || it->size() > kMaxRosterPupils) {
    Fail(response, 400,
         "pupils must be a list of at most " + std::to_string(kMaxRosterPupils) + " names");
    return std::nullopt;
  }
  std::vector<std::string> pupils;
  for (std::size_t i = 0; i < it->size(); ++i) {
    const json& name = (*it)[i];
    // The index counts from 0, so a bad second name is reported as "pupils[1]".
    const std::string field = "pupils[" + std::to_string(i) + "]";
    if (!name.is_string()) {
      Fail(response, 400, field + " must be a string");
      return std::nullopt;
    }
    if (auto problem = NameProblem(name.get<std::string>(), kMaxPupilChars)) {
      Fail(response, 400, field + " " + *problem);
      return std::nullopt;
    }
    pupils.emplace_back(Trimmed(name.get<std::string>()));
  }
  return pupils;
}

// An optional true/false field: `absent` when missing, nothing with 400 when not a boolean.
std::optional<bool> FlagField(const json& body, const char* name, bool absent,
                              httplib::Response& response) {
  // The result has three states, so callers must test the optional before its value: an engaged
  // false is a valid answer, an empty one means the 400 is set. An explicit null counts as not a
  // boolean, not as missing.
  const auto it = body.find(name);
  if (it == body.end()) return absent;
  if (!it->is_boolean()) {
    Fail(response, 400, std::string(name) + " must be true or false");
    return std::nullopt;
  }
  return it->get<bool>();
}

// How a list of rows is written: its type, what comes before and after the rows, each row.
struct RowsForm {
  const char* type;
  std::string head, tail;
  std::function<void(std::string& out, const RowView& row, bool first)> row;
};

// Answers a class's rows a page at a time as the client takes them (chunked), each row written
// straight from the store's read into one buffer that is reused: a term of results is never
// whole in memory. The first page is read before the answer starts, so that a database that
// fails answers 503; a failure later cuts the answer off, which the client sees.
void StreamRows(httplib::Response& response, std::unique_ptr<ResultReader> reader, RowsForm form) {
  // Everything that must last from one page to the next, since the server asks for pages after
  // StreamRows has returned.
  struct Answer {
    std::unique_ptr<ResultReader> reader;
    RowsForm form;
    std::string out{};  // the page to send
    bool more = true, first_row = true;
    // Appends to out without clearing it, which lets the first page follow the head in the same
    // buffer. Once more is false the reader is gone, so this must not be called again.
    void ReadPage() {
      more = reader->NextPage([this](const RowView& row) {
        form.row(out, row, first_row);
        // Kept across pages, not reset for each: with rows a and b on one page and c on the next,
        // c still gets its comma in JSON.
        first_row = false;
      });
      if (more) return;
      out += form.tail;
      reader.reset();  // what it holds goes back to the store at once
    }
  };
  // Taken out before form is moved into the answer below.
  const char* type = form.type;
  // Shared because httplib keeps the provider in a std::function, which must be copyable, and the
  // unique_ptr to the reader is not.
  auto answer = std::make_shared<Answer>(Answer{std::move(reader), std::move(form)});
  answer->out = answer->form.head;
  // Runs while still inside the handler, so a StoreError here reaches the catch in Mount and can
  // still set a status.
  answer->ReadPage();
  // httplib calls this again and again until done() or false. Each call sends the page already in
  // out and then reads the next one; the offset is ignored because pages only go forward.
  response.set_chunked_content_provider(type, [answer](std::size_t, httplib::DataSink& sink) {
    if (!sink.write(answer->out.data(), answer->out.size())) return false;
    // The page just written was the last and carried the tail. A class without rows ends on the
    // first call, its JSON being {"rows":[]}.
    if (!answer->more) {
      sink.done();
      return true;
    }
    answer->out.clear();
    try {
      answer->ReadPage();
    } catch (const StoreError&) {
      return false;
    }
    return true;
  });
}

}  // namespace

// The limiter is asked before the teacher is looked up, so a refused attempt costs neither a
// database read nor a password check. Both the name and the client's address are given to it, with
// one time for the question and for the failure recorded after it.
void Api::Login(const Request& request, Response& response) {
  if (!FromOwnOrigin(request)) return Fail(response, 403, "a login from another site is refused");
  const std::optional<json> body = BodyObject(request, response);
  if (!body) return;
  const std::optional<std::string> name = StringField(*body, "name", response);
  if (!name) return;
  const std::optional<std::string> password = StringField(*body, "password", response);
  if (!password) return;
  const std::string address = ClientAddress(request, settings_.trusted_proxy);
  const auto now = LoginLimiter::Clock::now();
  if (limiter_.Refused(*name, address, now)) {
    response.set_header("Retry-After", "60");
    return Fail(response, 429, "too many failed logins; try again in a minute");
  }
  const std::optional<Teacher> teacher = store_.FindTeacher(*name);
  // An unknown name still has its password checked, and the comma operator drops that result for
  // false. Both kinds of failure then give the same 401, so the answer does not tell which names
  // exist.
  const bool matches = teacher ? PasswordMatches(teacher->password_hash, *password)
                               : (CheckAgainstNobody(*password), false);
  if (!matches) {
    limiter_.Failed(*name, address, now);
    return Fail(response, 401, "wrong name or password");
  }
  const std::string token = NewToken();
  // The store gets only the hash, and the token itself goes out in the cookie. Both are given the
  // same life of 12 * 3600 = 43200 seconds.
  store_.AddSession(TokenHash(token), teacher->id, Now(), Now() + kSessionSeconds);
  response.set_header("Set-Cookie",
                      SessionCookie(token, kSessionSeconds,
                                    OverTls(request, settings_.tls, settings_.trusted_proxy)));
  Reply(response, 200, {{"name", teacher->name}});
}

void Api::Logout(const Request& request, Response& response) {
  if (!SessionTeacher(request, response, true)) return;
  // Cookie can be dereferenced unchecked because SessionTeacher, called with changes set, has
  // already refused a request without one.
  store_.RemoveSession(TokenHash(*Cookie(request, kSessionCookie)));
  response.set_header(
      "Set-Cookie", SessionCookie("", 0, OverTls(request, settings_.tls, settings_.trusted_proxy)));
  Reply(response, 200, json::object());
}

void Api::ListClasses(const Request& request, Response& response) {
  const std::optional<int64_t> teacher = SessionTeacher(request, response, false);
  if (!teacher) return;
  // Made an array explicitly, so that a teacher without classes gets [] and not null.
  json classes = json::array();
  for (const ClassInfo& info : store_.Classes(*teacher)) classes.push_back(ClassJson(info));
  Reply(response, 200, {{"classes", classes}});
}

void Api::AddClass(const Request& request, Response& response) {
  const std::optional<int64_t> teacher = SessionTeacher(request, response, true);
  if (!teacher) return;
  const std::optional<json> body = BodyObject(request, response);
  if (!body) return;
  const std::optional<std::string> name = NameField(*body, "name", kMaxClassNameChars, response);
  if (!name) return;
  for (int draw = 0; draw < kCodeDraws; ++draw) {
    // An empty result means the class was not made with this code, so the loop draws another; the
    // first class made ends the call.
    if (std::optional<ClassInfo> made = store_.AddClass(*teacher, *name, NewJoinCode())) {
      return Reply(response, 201, {{"id", made->id}, {"name", made->name}, {"code", made->code}});
    }
  }
  Fail(response, 503, "no free join code was found; try again");
}

void Api::ChangeClass(const Request& request, Response& response) {
  std::optional<ClassInfo> info = TeachersClass(request, response, true);
  if (!info) return;
  const std::optional<json> body = BodyObject(request, response);
  if (!body) return;
  // The current state stands in for a missing field, so a body without "open" leaves the class as
  // it is and still gets the full answer.
  const std::optional<bool> open = FlagField(*body, "open", info->open, response);
  if (!open) return;
  store_.SetClassOpen(info->id, *open);
  // Brings the local copy in line with the store, so that the answer shows the new state without
  // reading the class again.
  info->open = *open;
  Reply(response, 200, ClassJson(*info));
}

void Api::GetRoster(const Request& request, Response& response) {
  const std::optional<ClassInfo> info = TeachersClass(request, response, false);
  if (!info) return;
  Reply(response, 200, {{"pupils", store_.Roster(info->id)}, {"roster_only", info->roster_only}});
}

void Api::PutRoster(const Request& request, Response& response) {
  const std::optional<ClassInfo> info = TeachersClass(request, response, true);
  if (!info) return;
  const std::optional<json> body = BodyObject(request, response);
  if (!body) return;
  const std::optional<std::vector<std::string>> pupils = Pupils(*body, response);
  if (!pupils) return;
  const std::optional<bool> roster_only =
      FlagField(*body, "roster_only", info->roster_only, response);
  if (!roster_only) return;
  // Comes after both fields are checked, so a bad roster_only leaves the old list untouched. The
  // answer reads the list back from the store and does not echo the request.
  store_.SetRoster(info->id, *pupils, *roster_only);
  Reply(response, 200, {{"pupils", store_.Roster(info->id)}, {"roster_only", *roster_only}});
}

void Api::ClassResults(const Request& request, Response& response) {
  const std::optional<ClassInfo> info = TeachersClass(request, response, false);
  if (!info) return;
  const std::optional<ResultFilter> filter = Filter(request, response);
  if (!filter) return;
  // Only the exact word "true" asks for this part. The same flag picks what the store reads and
  // what each row writes, so the two must stay in step.
  const bool with_asked = request.get_param_value("asked") == "true";
  StreamRows(
      response,
      store_.ReadClassResults(info->id, *filter, with_asked ? RowParts::kAsked : RowParts::kFields),
      {"application/json", "{\"rows\":[", "]}",
       [with_asked](std::string& out, const RowView& row, bool first) {
         if (!first) out += ',';
         AppendRowJson(out, row, with_asked);
       }});
}

void Api::ClassResultsCsv(const Request& request, Response& response) {
  const std::optional<ClassInfo> info = TeachersClass(request, response, false);
  if (!info) return;
  const std::optional<ResultFilter> filter = Filter(request, response);
  if (!filter) return;
  response.set_header("Content-Disposition",
                      "attachment; filename=\"" + info->code + " results.csv\"");
  // The header line serves as the head, with no tail, so a class without rows gives the header
  // alone. The first-row flag is unused, as nothing is put between rows here.
  StreamRows(response, store_.ReadClassResults(info->id, *filter, RowParts::kFields),
             {"text/csv; charset=utf-8", CsvHeader(), "",
              [](std::string& out, const RowView& row, bool) { AppendCsvLine(out, row); }});
}

}  // namespace qd::hub
