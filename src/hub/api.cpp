/*
 * Binds the hub's HTTP calls to member functions of one Api object and holds the checks its
 * handlers share. Mount walks the route table, wraps each handler so that a StoreError becomes a
 * JSON answer, and then fills the methods a path does not take with 405 answers. The helpers that
 * return an optional share one contract: an empty result means the response is already set, so the
 * caller only has to return. TeachersClass builds on SessionTeacher, so a session is judged before
 * a class is looked up. Login, in the teacher's calls, stores the token hashes that SessionTeacher
 * looks for.
 */
#include "hub/api.h"

#include <array>
#include <charconv>
#include <ctime>
#include <iostream>
#include <map>
#include <set>
#include <string_view>

#include "hub/request_facts.h"
#include "hub/secrets.h"
#include "hub/text_checks.h"

namespace qd::hub {
namespace {

using Handler = void (Api::*)(const httplib::Request&, httplib::Response&);

struct Route {
  const char* method;
  const char* pattern;  // a regular expression over the path; (\d+) is a class's id
  // A pointer to a member function, so a row holds no object; Mount supplies the Api to call it
  // on.
  Handler handler;
};

// The API, one row per call.
const std::array kRoutes{
    Route{"POST", "/api/login", &Api::Login},
    Route{"POST", "/api/logout", &Api::Logout},
    Route{"GET", "/api/classes", &Api::ListClasses},
    Route{"POST", "/api/classes", &Api::AddClass},
    Route{"PUT", R"(/api/classes/(\d+))", &Api::ChangeClass},
    Route{"GET", R"(/api/classes/(\d+)/roster)", &Api::GetRoster},
    Route{"PUT", R"(/api/classes/(\d+)/roster)", &Api::PutRoster},
    Route{"GET", R"(/api/classes/(\d+)/results)", &Api::ClassResults},
    Route{"GET", R"(/api/classes/(\d+)/results\.csv)", &Api::ClassResultsCsv},
    Route{"GET", R"(/api/classes/(\d+)/glance)", &Api::ClassGlanceView},
    Route{"GET", R"(/api/classes/(\d+)/facts)", &Api::ClassFactsView},
    Route{"GET", R"(/api/classes/(\d+)/missed\.pdf)", &Api::MissedFactsSheets},
    Route{"POST", "/api/class-list", &Api::ClassList},
    Route{"POST", "/api/join", &Api::Join},
    Route{"POST", "/api/results", &Api::PostResults},
    Route{"GET", "/healthz", &Api::Health},
};

// The methods Mount answers with 405 where a path has no route for them. HEAD is not listed
// because httplib serves it through the GET handlers.
constexpr std::array<const char*, 6> kMethods{"GET", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"};

// At most one branch matches, so the handler is moved from at most once. A method outside these
// six registers nothing and gives no error, so a route with a new method needs a branch here too.
void On(httplib::Server& server, const std::string& method, const std::string& pattern,
        httplib::Server::Handler handler) {
  if (method == "GET") server.Get(pattern, std::move(handler));
  if (method == "POST") server.Post(pattern, std::move(handler));
  if (method == "PUT") server.Put(pattern, std::move(handler));
  if (method == "PATCH") server.Patch(pattern, std::move(handler));
  if (method == "DELETE") server.Delete(pattern, std::move(handler));
  if (method == "OPTIONS") server.Options(pattern, std::move(handler));
}

// What a client is told of a database failure: what happened and what to do, never the
// database's own words (those go to the hub's log).
void FailStore(httplib::Response& response, const StoreError& error) {
  std::cerr << "quizdrill-hub: " << error.what() << '\n';
  // There is no default case: a kind added to StoreError needs its own case, or the response stays
  // as the handler left it.
  switch (error.kind()) {
    case StoreError::Kind::Unavailable:
      response.set_header("Retry-After", "5");
      return Fail(response, 503, "the hub's database is not available; try again in a moment");
    case StoreError::Kind::Full:
      return Fail(response, 507, "the hub's disk is full; nothing of this request was stored");
    case StoreError::Kind::Failed:
      return Fail(response, 500, "the hub's database failed; nothing of this request was stored");
  }
}

// The answer of a status the library sets itself (or a handler left without a body).
std::string DefaultMessage(int status) {
  switch (status) {
    case 400:
      return "the request is malformed";
    case 404:
      return "there is nothing at this address";
    case 405:
      return "this address does not take that method";
    case 413:
      // The figure repeats kMaxRequestBytes (256 * 1024 bytes) as text, so the two must change
      // together.
      return "the request is larger than 256 KiB";
    case 416:
      return "the range is not in the file";
    default:
      return "the request failed";
  }
}

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// Entry 0 of the matches is the whole path and entry 1 the first (\d+), hence the test for two.
// The pattern admits digits of any length, so 99999999999999999999 gets this far, overflows
// int64_t in from_chars and yields nothing, which TeachersClass turns into a 404.
std::optional<int64_t> ClassIdOf(const httplib::Request& request) {
  if (request.matches.size() < 2) return std::nullopt;
  const std::string text = request.matches[1];
  int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return id;
}

}  // namespace

bool IsApiPath(const std::string& path) {
  // rfind with position 0 can only match at the start, so this is a prefix test: "/api/login"
  // passes, while "/api" without the slash does not.
  return path.rfind("/api/", 0) == 0 || path == "/healthz";
}

bool ReadsClassResults(const std::string& path) {
  const auto ends_with = [&](std::string_view end) {
    // The length is compared first because the subtraction below is unsigned and would wrap for a
    // path shorter than the ending.
    return path.size() >= end.size() &&
           path.compare(path.size() - end.size(), end.size(), end) == 0;
  };
  // Both tests are needed: "/api/classes/7/results" passes, but "/api/results", where pupils post,
  // has the ending without the prefix.
  return path.rfind("/api/classes/", 0) == 0 &&
         (ends_with("/results") || ends_with("/results.csv"));
}

void Reply(httplib::Response& response, int status, const nlohmann::json& body) {
  response.status = status;
  // dump throws on a string that is not valid UTF-8; from a handler that ends in Mount's exception
  // handler as a 500.
  response.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& response, int status, const std::string& message) {
  Reply(response, status, {{"error", message}});
}

std::optional<nlohmann::json> BodyObject(const httplib::Request& request,
                                         httplib::Response& response) {
  // The last argument turns exceptions off: malformed or empty text gives a discarded value
  // instead of a throw. Valid JSON such as [1] is refused too, since callers look fields up by
  // key.
  nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    Fail(response, 400, "the body must be a JSON object");
    return std::nullopt;
  }
  return body;
}

// The store is kept by reference, so it must outlive this object.
Api::Api(Store& store, ApiSettings settings)
    : store_(store), settings_(std::move(settings)), committer_(store) {}

// The registered handlers capture this, so the Api must stay alive and in place for as long as the
// server serves.
void Api::Mount(httplib::Server& server) {
  std::map<std::string, std::set<std::string>> methods_of;  // pattern -> its methods
  for (const Route& route : kRoutes) {
    On(server, route.method, route.pattern,
       [this, handler = route.handler](const Request& request, Response& response) {
         try {
           (this->*handler)(request, response);
         } catch (const StoreError& error) {
           // Caught here, not in the general exception handler below, so that the kind of failure
           // can choose between 503, 507 and 500.
           FailStore(response, error);
         }
       });
    methods_of[route.pattern].insert(route.method);
  }
  for (const auto& [pattern, methods] : methods_of) {
    // The set is sorted, so "/api/classes" gets "GET, POST"; its PUT, PATCH, DELETE and OPTIONS
    // then answer 405 with that list.
    std::string allow;
    for (const std::string& method : methods) allow += (allow.empty() ? "" : ", ") + method;
    for (const char* method : kMethods) {
      if (methods.count(method)) continue;
      On(server, method, pattern, [allow](const Request&, Response& response) {
        response.set_header("Allow", allow);
        Fail(response, 405, "this address takes only " + allow);
      });
    }
  }
  server.set_error_handler([](const Request&, Response& response) {
    // httplib also calls this for error statuses set by Fail, so the test for an empty body is
    // what keeps their own message.
    if (response.body.empty()) Fail(response, response.status, DefaultMessage(response.status));
  });
  server.set_exception_handler([](const Request&, Response& response, std::exception_ptr error) {
    try {
      // Rethrowing is the way to reach what() from an exception_ptr. The text goes to the log
      // only; something thrown that is not a std::exception is swallowed, so that the 500 is still
      // sent.
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      std::cerr << "quizdrill-hub: " << e.what() << '\n';
    } catch (...) {
    }
    Fail(response, 500, "the hub failed on this request");
  });
}

// The order of the tests decides the status: a changing request from another origin gets 403 even
// with a good cookie, and one without a cookie gets 403 where a read gets 401. The store is
// reached only with a token, and is asked by its hash.
std::optional<int64_t> Api::SessionTeacher(const Request& request, Response& response,
                                           bool changes) {
  const std::optional<std::string> token = Cookie(request, kSessionCookie);
  if (changes && !FromOwnOrigin(request)) {
    Fail(response, 403, "a request from another site's page is refused");
    return std::nullopt;
  }
  if (changes && !token) {
    Fail(response, 403, "this request needs the session cookie of a teacher's login");
    return std::nullopt;
  }
  std::optional<int64_t> teacher;
  if (token) teacher = store_.SessionTeacher(TokenHash(*token), Now());
  if (!teacher) Fail(response, 401, "log in first: no valid session");
  return teacher;
}

std::optional<ClassInfo> Api::TeachersClass(const Request& request, Response& response,
                                            bool changes) {
  const std::optional<int64_t> teacher = SessionTeacher(request, response, changes);
  if (!teacher) return std::nullopt;
  const std::optional<int64_t> id = ClassIdOf(request);
  std::optional<ClassInfo> found;
  // The teacher's id goes into the lookup, so a class of another teacher and one that does not
  // exist give the same 404.
  if (id) found = store_.FindClass(*teacher, *id);
  if (!found) Fail(response, 404, "you have no class " + std::string(request.matches[1]));
  return found;
}

std::optional<ResultFilter> Api::Filter(const Request& request, Response& response) {
  ResultFilter filter;
  // get_param_value gives an empty string for a missing parameter, so "?from=" and no from at all
  // are the same, and the checks below pass over both.
  filter.from = request.get_param_value("from");
  filter.to = request.get_param_value("to");
  filter.pupil = request.get_param_value("pupil");
  filter.operation = request.get_param_value("operation");
  for (const auto& [name, date] : {std::pair{"from", filter.from}, std::pair{"to", filter.to}}) {
    if (!date.empty() && !IsIsoDate(date)) {
      Fail(response, 400, std::string(name) + " must be a date \"YYYY-MM-DD\"");
      return std::nullopt;
    }
  }
  if (!filter.operation.empty() && !IsOperationWord(filter.operation)) {
    Fail(response, 400, "operation must be Add, Subtract, Multiply, Divide or Variety");
    return std::nullopt;
  }
  if (!filter.pupil.empty()) {
    if (auto problem = NameProblem(filter.pupil, kMaxPupilChars)) {
      Fail(response, 400, "pupil " + *problem);
      return std::nullopt;
    }
  }
  return filter;
}

}  // namespace qd::hub
