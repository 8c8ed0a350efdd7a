// A real quizdrill-hub for the hub's tests: its own folder (or, when QD_HUB_TEST_DATABASE names a
// PostgreSQL server, its own fresh database there), started on a free port, spoken to over HTTP.
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hub/store.h"

namespace qd::hub::test {

// A folder of its own, removed at the end, and the database the hubs of a test share: hub.db in
// it, or a fresh PostgreSQL database (dropped at the end) when QD_HUB_TEST_DATABASE is set.
class HubPlace {
 public:
  HubPlace();
  ~HubPlace();
  HubPlace(const HubPlace&) = delete;
  HubPlace& operator=(const HubPlace&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  bool postgres() const { return !database_url_.empty(); }
  // The PostgreSQL database's URL, or empty for hub.db in folder().
  const std::string& database_url() const { return database_url_; }
  // --folder and, for PostgreSQL, --database: what every command of this place is given.
  std::vector<std::string> StoreArgs() const;

 private:
  std::filesystem::path folder_;
  std::string database_url_;
  std::string database_name_;
};

// The password of every teacher the tests add.
inline constexpr const char* kPassword = "correct horse";

// The whole of a file (empty when it cannot be read).
std::string ReadAll(const std::filesystem::path& path);

struct CommandResult {
  int status = -1;
  std::string out, err;
};

// Runs `quizdrill-hub ARGS...` to its end with `input` on standard input.
CommandResult RunHubCommand(const std::vector<std::string>& args, const std::string& input = "");

// Adds a teacher through `teacher add NAME --password-stdin`; fails the test when it does not work.
void AddTeacher(const HubPlace& place, const std::string& name, const std::string& password);

// The index.html of the browser folder every test hub serves (`web/` in the place's folder).
extern const char* const kIndexPage;

// `quizdrill-hub serve` on a free port of 127.0.0.1, until Stop, Kill or the end of the object.
class HubProcess {
 public:
  // `wrapper`, when given, is a command that runs the hub: its words, then the hub's path and
  // arguments follow (such as a mount namespace with a small disk).
  explicit HubProcess(const HubPlace& place, std::vector<std::string> extra_args = {},
                      std::vector<std::string> wrapper = {});
  ~HubProcess();
  HubProcess(const HubProcess&) = delete;
  HubProcess& operator=(const HubProcess&) = delete;

  int port() const { return port_; }
  // SIGTERM and the exit status; SIGKILL (no chance to finish anything).
  int Stop();
  void Kill();
  // What the hub wrote to standard output and standard error so far.
  std::string Output() const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path log_;
};

// A self-signed certificate NAME.pem and its key NAME.key in `folder`, made by the openssl
// command; false when there is none to make them with.
bool MakeCertificate(const std::filesystem::path& folder, const std::string& name);

enum class Scheme { kHttp, kHttps };

// An HTTP client of the hub at `port` that says which origin it is (as a browser does), and
// keeps its connection open between requests (as a browser does).
class HubClient {
 public:
  explicit HubClient(int port, Scheme scheme = Scheme::kHttp);

  httplib::Result Get(const std::string& path, const httplib::Headers& headers = {});
  // The body as JSON text; a browser's Origin header of the hub itself unless `headers` gives one.
  httplib::Result Send(const std::string& method, const std::string& path, const std::string& body,
                       httplib::Headers headers = {});
  httplib::Result Send(const std::string& method, const std::string& path,
                       const nlohmann::json& body, httplib::Headers headers = {});

  // Logs in and keeps the session cookie for Teacher(); fails the test unless it works.
  std::string Login(const std::string& name, const std::string& password);
  httplib::Headers Teacher() const { return {{"Cookie", cookie_}}; }
  // A new class of the logged-in teacher: its id and code.
  std::pair<int64_t, std::string> AddClass(const std::string& name);
  // A pupil's token for the class of `code`.
  std::string Join(const std::string& code, const std::string& pupil);
  static httplib::Headers Pupil(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
  }
  std::string origin() const { return origin_; }

 private:
  httplib::Client client_;
  std::string origin_;
  std::string cookie_;
};

// A valid row of results: a set of Add in quiz mode 1 with its asked problems; `id` is made from
// `n` ("00000000-0000-4000-8000-" and n in 12 digits).
nlohmann::json SampleRow(int n);

// Every row of a class the store reads for `filter`, in the order it hands them on.
std::vector<StoredRow> ClassRows(Store& store, int64_t class_id, const ResultFilter& filter = {},
                                 RowParts parts = RowParts::kFields);

// The body of a JSON answer, or a null when it is not JSON.
nlohmann::json BodyOf(const httplib::Result& result);

}  // namespace qd::hub::test
