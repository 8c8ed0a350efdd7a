// The hub's JSON API over HTTP. The route table in api.cpp reads like the API's own list:
//   POST /api/login, /api/logout            a teacher's session (a cookie)
//   GET, POST /api/classes                  the teacher's classes; a new one with its join code
//   PUT /api/classes/{id}                   open or close a class's code
//   GET, PUT /api/classes/{id}/roster       the class list, and whether joining keeps to it
//   GET /api/classes/{id}/results[.csv]     the class's rows, as JSON or CSV
//   GET /api/classes/{id}/glance            one line per pupil: drills, scores, trend, last seen
//   GET /api/classes/{id}/facts             each fact asked, how often missed; the five most missed
//   GET /api/classes/{id}/missed.pdf        a page per pupil of their most-missed facts
//   POST /api/join                          a pupil's token for a class
//   POST /api/results                       a pupil's rows (bearer token)
//   GET /healthz                            200 when the database answers
// Handlers are thin: check every field, call the store, answer. Errors are {"error": "..."}.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hub/login_limiter.h"
#include "hub/result_committer.h"
#include "hub/store.h"

namespace qd::hub {

inline constexpr std::size_t kMaxRequestBytes = 256 * 1024;
inline constexpr std::size_t kMaxRowsPerRequest = 500;
inline constexpr std::size_t kMaxClassNameChars = 60;
inline constexpr std::size_t kMaxRosterPupils = 1000;
inline constexpr int64_t kSessionSeconds = 12 * 3600;
inline constexpr std::size_t kMostMissedListed = 5;

// Whether `path` is the API's (under /api/, or /healthz) rather than one of the browser build's.
bool IsApiPath(const std::string& path);
// Whether `path` reads a class's results (JSON or CSV): the one answer of the API that may run
// to megabytes (a term of a class is some 13 MB of JSON), and so the one worth compressing.
bool ReadsClassResults(const std::string& path);

struct ApiSettings {
  std::string trusted_proxy;  // the reverse proxy whose X-Forwarded-For is believed
  bool tls = false;           // the hub itself serves TLS: the cookie is Secure
};

class Api {
 public:
  Api(Store& store, ApiSettings settings);

  // Puts the routes, the 405 answers of the other methods and the JSON error bodies on `server`.
  void Mount(httplib::Server& server);

  using Request = httplib::Request;
  using Response = httplib::Response;

  // Teachers (api_teacher.cpp).
  void Login(const Request& request, Response& response);
  void Logout(const Request& request, Response& response);
  void ListClasses(const Request& request, Response& response);
  void AddClass(const Request& request, Response& response);
  void ChangeClass(const Request& request, Response& response);
  void GetRoster(const Request& request, Response& response);
  void PutRoster(const Request& request, Response& response);
  void ClassResults(const Request& request, Response& response);
  void ClassResultsCsv(const Request& request, Response& response);
  // The teacher's pages' views (api_teacher_views.cpp).
  void ClassGlanceView(const Request& request, Response& response);
  void ClassFactsView(const Request& request, Response& response);
  void MissedFactsSheets(const Request& request, Response& response);
  // Pupils and anyone (api_pupil.cpp).
  void ClassList(const Request& request, Response& response);
  void Join(const Request& request, Response& response);
  void PostResults(const Request& request, Response& response);
  void Health(const Request& request, Response& response);

 private:
  // The teacher of the request's session, or nothing with the answer already set: 401 without
  // a valid session; for a request that changes something (`changes`), 403 without the cookie
  // or from another origin.
  std::optional<int64_t> SessionTeacher(const Request& request, Response& response, bool changes);
  // The class of the path's {id} if the session's teacher made it; else 404 (or 401/403).
  std::optional<ClassInfo> TeachersClass(const Request& request, Response& response, bool changes);
  // The filter of ?from=&to=&pupil=&operation=, or nothing with 400 set.
  std::optional<ResultFilter> Filter(const Request& request, Response& response);

  Store& store_;
  ApiSettings settings_;
  LoginLimiter limiter_;
  ResultCommitter committer_;
};

// Sets `response` to `body` as JSON with `status`.
void Reply(httplib::Response& response, int status, const nlohmann::json& body);
// Sets `response` to {"error": message} with `status`.
void Fail(httplib::Response& response, int status, const std::string& message);
// The request's body as a JSON object, or nothing with 400 set.
std::optional<nlohmann::json> BodyObject(const httplib::Request& request,
                                         httplib::Response& response);

}  // namespace qd::hub
