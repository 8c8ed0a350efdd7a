#include "hub_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

extern char** environ;

namespace qd::hub::test {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder() {
  const fs::path base = fs::temp_directory_path();
  std::random_device random;
  for (;;) {
    fs::path folder = base / ("quizdrill-hub-test-" + std::to_string(random()));
    if (fs::create_directory(folder)) return folder;
  }
}

// Runs `args` with standard input, output and error from and to files; the pid.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& in, const fs::path& out,
            const fs::path& err, const std::vector<std::string>& wrapper = {}) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  std::vector<std::string> words = wrapper;
  words.push_back(QD_HUB_BINARY);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // With the signals' default actions, as a service manager starts it: an ignored signal of
  // the test's process (such as SIGPIPE) would otherwise be ignored by the hub too.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  return failed ? -1 : pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs one SQL command on the server of `url`; fails the test when it does not work.
void AdminSql(const std::string& url, const std::string& sql) {
  PGconn* connection = PQconnectdb(url.c_str());
  ASSERT_EQ(PQstatus(connection), CONNECTION_OK) << PQerrorMessage(connection);
  PGresult* result = PQexec(connection, sql.c_str());
  EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(connection);
  PQclear(result);
  PQfinish(connection);
}

// The URL of database `name` on the server of `url`.
std::string UrlOfDatabase(const std::string& url, const std::string& name) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(url.c_str(), &error);
  std::string out = "postgresql:///" + name;
  char separator = '?';
  for (PQconninfoOption* option = options; option && option->keyword; ++option) {
    const std::string keyword = option->keyword;
    if (option->val && (keyword == "host" || keyword == "port" || keyword == "user")) {
      out += separator + keyword + "=" + option->val;
      separator = '&';
    }
  }
  PQconninfoFree(options);
  PQfreemem(error);
  return out;
}

}  // namespace

HubPlace::HubPlace() : folder_(FreshFolder()) {
  const char* server = std::getenv("QD_HUB_TEST_DATABASE");
  if (!server || !*server) return;
  std::random_device random;
  database_name_ = "hub_test_" + std::to_string(::getpid()) + "_" + std::to_string(random());
  AdminSql(server, "CREATE DATABASE " + database_name_);
  database_url_ = UrlOfDatabase(server, database_name_);
}

HubPlace::~HubPlace() {
  if (!database_name_.empty()) {
    AdminSql(std::getenv("QD_HUB_TEST_DATABASE"),
             "DROP DATABASE IF EXISTS " + database_name_ + " WITH (FORCE)");
  }
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::vector<std::string> HubPlace::StoreArgs() const {
  std::vector<std::string> args{"--folder", folder_.string()};
  if (postgres()) args.insert(args.end(), {"--database", database_url_});
  return args;
}

CommandResult RunHubCommand(const std::vector<std::string>& args, const std::string& input) {
  const fs::path scratch = FreshFolder();
  std::ofstream(scratch / "in", std::ios::binary) << input;
  CommandResult result;
  const pid_t pid = Spawn(args, scratch / "in", scratch / "out", scratch / "err");
  if (pid > 0) result.status = WaitFor(pid);
  result.out = ReadAll(scratch / "out");
  result.err = ReadAll(scratch / "err");
  fs::remove_all(scratch);
  return result;
}

void AddTeacher(const HubPlace& place, const std::string& name, const std::string& password) {
  std::vector<std::string> args{"teacher", "add", name, "--password-stdin"};
  for (const std::string& arg : place.StoreArgs()) args.push_back(arg);
  const CommandResult added = RunHubCommand(args, password + "\n");
  ASSERT_EQ(added.status, 0) << added.err;
}

const char* const kIndexPage = "<!doctype html><title>QUIZ DRILL</title>\n";

HubProcess::HubProcess(const HubPlace& place, std::vector<std::string> extra_args,
                       std::vector<std::string> wrapper)
    : log_(place.folder() / ("hub-" + std::to_string(std::random_device()()) + ".log")) {
  const fs::path web = place.folder() / "web";
  fs::create_directories(web);
  std::ofstream(web / "index.html") << kIndexPage;
  std::vector<std::string> args{"serve", "--port", "0", "--web", web.string()};
  for (const std::string& arg : place.StoreArgs()) args.push_back(arg);
  for (const std::string& arg : extra_args) args.push_back(arg);
  pid_ = Spawn(args, "/dev/null", log_, log_, wrapper);
  EXPECT_GT(pid_, 0) << "cannot start " << QD_HUB_BINARY;
  // The hub says its URL once it listens; a start under the sanitizers may take a few seconds.
  const std::regex serving(R"(serving on https?://127\.0\.0\.1:(\d+)/)");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    std::smatch match;
    const std::string output = ReadAll(log_);
    if (std::regex_search(output, match, serving)) {
      port_ = std::stoi(match[1]);
      return;
    }
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ADD_FAILURE() << "the hub did not start: " << ReadAll(log_);
}

HubProcess::~HubProcess() {
  if (pid_ > 0) Stop();
}

int HubProcess::Stop() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  // A hub that lost its stop signal would hang the suite: it fails the test instead.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  siginfo_t ended{};
  while (waitid(P_PID, pid_, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the hub did not end within a minute of SIGTERM";
      Kill();
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const int status = WaitFor(pid_);
  pid_ = -1;
  return status;
}

void HubProcess::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  WaitFor(pid_);
  pid_ = -1;
}

std::string HubProcess::Output() const { return ReadAll(log_); }

HubClient::HubClient(int port, Scheme scheme)
    : client_((scheme == Scheme::kHttps ? "https://127.0.0.1:" : "http://127.0.0.1:") +
              std::to_string(port)),
      origin_((scheme == Scheme::kHttps ? "https://127.0.0.1:" : "http://127.0.0.1:") +
              std::to_string(port)) {
  client_.set_connection_timeout(10);
  client_.set_read_timeout(30);
  client_.set_keep_alive(true);
  // The test's own certificate, made for the hub of one test.
  client_.enable_server_certificate_verification(false);
}

bool MakeCertificate(const std::filesystem::path& folder, const std::string& name) {
  const std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
      " -keyout '" +
      (folder / (name + ".key")).string() + "' -out '" + (folder / (name + ".pem")).string() +
      "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

httplib::Result HubClient::Get(const std::string& path, const httplib::Headers& headers) {
  return client_.Get(path.c_str(), headers);
}

httplib::Result HubClient::Send(const std::string& method, const std::string& path,
                                const std::string& body, httplib::Headers headers) {
  if (!headers.count("Origin")) headers.emplace("Origin", origin_);
  const char* type = "application/json";
  if (method == "POST") return client_.Post(path.c_str(), headers, body, type);
  if (method == "PUT") return client_.Put(path.c_str(), headers, body, type);
  if (method == "PATCH") return client_.Patch(path.c_str(), headers, body, type);
  if (method == "DELETE") return client_.Delete(path.c_str(), headers, body, type);
  if (method == "GET") return client_.Get(path.c_str(), headers);
  return client_.Options(path.c_str(), headers);
}

httplib::Result HubClient::Send(const std::string& method, const std::string& path,
                                const nlohmann::json& body, httplib::Headers headers) {
  return Send(method, path, body.dump(), std::move(headers));
}

std::string HubClient::Login(const std::string& name, const std::string& password) {
  auto result = Send("POST", "/api/login", nlohmann::json{{"name", name}, {"password", password}});
  if (!result || result->status != 200) {
    ADD_FAILURE() << "login of " << name << " failed";
    return {};
  }
  const std::string set_cookie = result->get_header_value("Set-Cookie");
  cookie_ = set_cookie.substr(0, set_cookie.find(';'));
  return set_cookie;
}

std::pair<int64_t, std::string> HubClient::AddClass(const std::string& name) {
  auto result = Send("POST", "/api/classes", nlohmann::json{{"name", name}}, Teacher());
  if (!result || result->status != 201) {
    ADD_FAILURE() << "the class " << name << " was not made";
    return {};
  }
  const nlohmann::json body = BodyOf(result);
  return {body["id"].get<int64_t>(), body["code"].get<std::string>()};
}

std::string HubClient::Join(const std::string& code, const std::string& pupil) {
  auto result = Send("POST", "/api/join", nlohmann::json{{"code", code}, {"pupil", pupil}});
  if (!result || result->status != 200) {
    ADD_FAILURE() << pupil << " could not join " << code;
    return {};
  }
  return BodyOf(result)["token"].get<std::string>();
}

std::vector<StoredRow> ClassRows(Store& store, int64_t class_id, const ResultFilter& filter,
                                 RowParts parts) {
  std::vector<StoredRow> rows;
  ForEachClassResult(
      store, class_id, filter, [&rows](const StoredRow& row) { rows.push_back(row); }, parts);
  return rows;
}

nlohmann::json SampleRow(int n) {
  char id[64];
  std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", n);
  return {{"id", id},
          {"date", "2026-12-21"},
          {"time", "09:31:05"},
          {"operation", "Add"},
          {"quiz_mode", 1},
          {"set", 1},
          {"problems", 2},
          {"right", 1},
          {"score", 50.0},
          {"seconds", nullptr},
          {"missed", "7+5=12"},
          {"asked",
           {{{"top", 7},
             {"sign", "+"},
             {"bottom", 5},
             {"answer", 12},
             {"tries", 3},
             {"right", false},
             {"seconds", 9.5}},
            {{"top", 2},
             {"sign", "+"},
             {"bottom", 2},
             {"answer", 4},
             {"tries", 1},
             {"right", true},
             {"seconds", 1.25}}}}};
}

nlohmann::json BodyOf(const httplib::Result& result) {
  if (!result) return nullptr;
  return nlohmann::json::parse(result->body, nullptr, false);
}

}  // namespace qd::hub::test
