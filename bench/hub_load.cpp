// hub_load: the class hub under a district's load. Starts quizdrill-hub (pinned to two cores),
// makes 10 teachers with 3 classes each and 1,000 pupils in them, then for --seconds lets the
// pupils post a set's result each, over and over, while every teacher reads a class once a
// second. Prints the sustained results per second, the p50 and p99 of a post and of a
// teacher's read, the time to read a class of 30 pupils with a term of results (60,000 rows) as
// JSON and as CSV, the hub's CPU time a post, and the hub's peak memory.
//
//   build/release/bench/hub_load [--seconds 20] [--cpus 0,1] [--senders 32] [--every MS]
//                                [--database postgresql://...] [--keep yes] [--hub PATH]
//
// --senders: the connections the pupils' posts go over, each waiting for its answer before the
// next post (1 to 1,000; at 1,000 every pupil posts on a connection of their own). The posts
// of one sender go to its pupils in turn. A sender waits for its answer, so with many senders
// the wait of a post is the senders over the results per second. --every: each sender posts
// once every MS milliseconds (as a pupil who finishes a set now and then; at once after its
// answer when that took longer), so that the waits are those of a load the hub can carry:
// --senders 1000 --every 200 offers 5,000 posts a second. --hub: another
// quizdrill-hub to measure (such as the build of an older commit). Run it on cores of its own, for
// example
//   taskset -c 2 build/release/bench/hub_load --cpus 0,1
// and for PostgreSQL under tests/hub/with_postgres.sh with --database "$QD_HUB_TEST_DATABASE".
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kTeachers = 10;
constexpr int kClassesEach = 3;
constexpr int kPupils = 1000;
// The connections the pupils' posts share, with the teachers' fewer than the hub's threads.
constexpr int kDefaultSenders = 32;
constexpr int kTermPupils = 30;
constexpr int kTermRows = 60000;
constexpr int kTermBatch = 250;
constexpr const char* kPassword = "correct horse";

struct Settings {
  int seconds = 20;
  std::string cpus = "0,1";
  std::string database;
  std::string hub = QD_HUB_BINARY;
  bool keep = false;  // --keep yes: leave the hub's folder for a look afterwards
  int senders = kDefaultSenders;
  int every_ms = 0;  // 0: each sender posts again as soon as it has its answer
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

pid_t Spawn(std::vector<std::string> words, const fs::path& in, const fs::path& out) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

std::vector<std::string> StoreArgs(const Settings& settings, const fs::path& folder) {
  std::vector<std::string> args{"--folder", folder.string()};
  if (!settings.database.empty()) args.insert(args.end(), {"--database", settings.database});
  return args;
}

void AddTeacher(const Settings& settings, const fs::path& folder, const std::string& name) {
  std::vector<std::string> words{settings.hub, "teacher", "add", name, "--password-stdin"};
  for (const std::string& arg : StoreArgs(settings, folder)) words.push_back(arg);
  std::ofstream(folder / "password") << kPassword << "\n";
  int status = 0;
  waitpid(Spawn(words, folder / "password", folder / "teacher.log"), &status, 0);
  if (status != 0)
    throw std::runtime_error("teacher add failed: " + ReadAll(folder / "teacher.log"));
}

struct Hub {
  pid_t pid = -1;
  int port = 0;
};

Hub StartHub(const Settings& settings, const fs::path& folder) {
  std::vector<std::string> words{"taskset", "-c", settings.cpus, settings.hub, "serve",
                                 "--port",  "0"};
  for (const std::string& arg : StoreArgs(settings, folder)) words.push_back(arg);
  const fs::path log = folder / "hub.log";
  Hub hub;
  hub.pid = Spawn(words, "/dev/null", log);
  const std::regex serving(R"(serving on http://127\.0\.0\.1:(\d+)/)");
  for (int i = 0; i < 500 && hub.pid > 0; ++i) {
    std::smatch match;
    const std::string text = ReadAll(log);
    if (std::regex_search(text, match, serving)) {
      hub.port = std::stoi(match[1]);
      return hub;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  throw std::runtime_error("the hub did not start: " + ReadAll(log));
}

std::string RowId(uint64_t n) {
  char id[40];
  std::snprintf(id, sizeof id, "%08x-0000-4000-8000-%012llx", static_cast<unsigned>(n >> 48),
                static_cast<unsigned long long>(n & 0xFFFFFFFFFFFFull));
  return id;
}

json Row(uint64_t n, int set) {
  const std::string id = RowId(n);
  json asked = json::array();
  for (int i = 0; i < 10; ++i) {
    asked.push_back({{"top", 7},
                     {"sign", "x"},
                     {"bottom", i},
                     {"answer", 7 * i},
                     {"tries", 1},
                     {"right", i != 3},
                     {"seconds", 2.4}});
  }
  const int day = 1 + static_cast<int>(n % 28);
  char date[16];
  std::snprintf(date, sizeof date, "2026-11-%02d", day);
  return {{"id", id},       {"date", date},       {"time", "09:31:05"}, {"operation", "Multiply"},
          {"quiz_mode", 1}, {"set", set},         {"problems", 10},     {"right", 9},
          {"score", 90.0},  {"seconds", nullptr}, {"missed", "7x3=21"}, {"asked", asked}};
}

class Teacher {
 public:
  Teacher(int port, const std::string& name) : client_("127.0.0.1", port) {
    client_.set_keep_alive(true);
    client_.set_tcp_nodelay(true);
    const std::string origin = "http://127.0.0.1:" + std::to_string(port);
    auto login =
        client_.Post("/api/login", {{"Origin", origin}},
                     json{{"name", name}, {"password", kPassword}}.dump(), "application/json");
    if (!login || login->status != 200) throw std::runtime_error("login failed");
    const std::string cookie = login->get_header_value("Set-Cookie");
    headers_ = {{"Cookie", cookie.substr(0, cookie.find(';'))}, {"Origin", origin}};
  }
  std::pair<int64_t, std::string> AddClass(const std::string& name) {
    auto made =
        client_.Post("/api/classes", headers_, json{{"name", name}}.dump(), "application/json");
    const json body = json::parse(made->body);
    return {body["id"], body["code"]};
  }
  httplib::Result Read(int64_t id, const std::string& tail = "") {
    return client_.Get(("/api/classes/" + std::to_string(id) + "/results" + tail).c_str(),
                       headers_);
  }

 private:
  httplib::Client client_;
  httplib::Headers headers_;
};

std::string Join(httplib::Client& client, const std::string& code, const std::string& pupil) {
  auto joined =
      client.Post("/api/join", json{{"code", code}, {"pupil", pupil}}.dump(), "application/json");
  if (!joined || joined->status != 200) throw std::runtime_error("join failed");
  return json::parse(joined->body)["token"];
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A request of one row whose id, date and time are rewritten in place for each post: the
// senders spend their time on the hub's answers, not on making JSON. A row is dated when it is
// posted, as a pupil's program sends a set just finished.
class PostBody {
 public:
  PostBody()
      : text_(json{{"rows", json::array({Row(0, 1)})}}.dump()),
        id_at_(text_.find(RowId(0))),
        date_at_(text_.find("2026-11-01")),
        time_at_(text_.find("09:31:05")) {}
  const std::string& With(uint64_t n) {
    text_.replace(id_at_, kIdLength, RowId(n));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d", &local);
    text_.replace(date_at_, 10, stamp);
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    text_.replace(time_at_, 8, stamp);
    return text_;
  }

 private:
  static constexpr std::size_t kIdLength = 36;
  std::string text_;
  std::size_t id_at_, date_at_, time_at_;
};

// The pupils post for `seconds`: each sender thread (a connection of its own) cycles through
// its share of the pupils, while every teacher, logged in before, reads a class once a second.
struct LoadFigures {
  std::vector<double> post_ms, read_ms;
  long posts = 0, failures = 0;
  double seconds = 0;
};

LoadFigures RunLoad(int port, const std::vector<std::string>& tokens,
                    const std::vector<int64_t>& class_ids, const Settings& settings) {
  const int senders = settings.senders;
  const auto every = std::chrono::milliseconds(settings.every_ms);
  LoadFigures figures;
  std::mutex mutex;
  std::atomic<bool> stop{false};
  std::atomic<uint64_t> next_row{1};
  std::vector<std::unique_ptr<Teacher>> teachers;
  for (int t = 0; t < kTeachers; ++t)
    teachers.push_back(std::make_unique<Teacher>(port, "Teacher " + std::to_string(t)));
  std::vector<std::thread> threads;
  for (int s = 0; s < senders; ++s) {
    threads.emplace_back([&, s] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      PostBody body;
      std::vector<double> latencies;
      long failures = 0;
      // The senders' posts spread evenly over each period.
      auto next = Clock::now() + every * s / senders;
      for (std::size_t p = static_cast<std::size_t>(s) % tokens.size(); !stop;
           p = (p + static_cast<std::size_t>(senders)) % tokens.size()) {
        if (every.count() > 0) {
          std::this_thread::sleep_until(next);
          next = std::max(next + every, Clock::now());
        }
        const auto start = Clock::now();
        auto result = client.Post("/api/results", {{"Authorization", "Bearer " + tokens[p]}},
                                  body.With(next_row++), "application/json");
        latencies.push_back(Ms(Clock::now() - start));
        if (!result || result->status != 200) ++failures;
      }
      std::lock_guard lock(mutex);
      figures.post_ms.insert(figures.post_ms.end(), latencies.begin(), latencies.end());
      figures.failures += failures;
    });
  }
  for (int t = 0; t < kTeachers; ++t) {
    threads.emplace_back([&, t] {
      Teacher& teacher = *teachers[static_cast<std::size_t>(t)];
      std::vector<double> latencies;
      while (!stop) {
        const auto start = Clock::now();
        auto result = teacher.Read(class_ids[static_cast<std::size_t>(t * kClassesEach)]);
        latencies.push_back(Ms(Clock::now() - start));
        std::this_thread::sleep_for(std::chrono::seconds(1));
      }
      std::lock_guard lock(mutex);
      figures.read_ms.insert(figures.read_ms.end(), latencies.begin(), latencies.end());
    });
  }
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(settings.seconds));
  stop = true;
  for (std::thread& thread : threads) thread.join();
  figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  figures.posts = static_cast<long>(figures.post_ms.size());
  return figures;
}

// A class of 30 pupils with 60,000 rows, sent 250 rows a request (500 rows of ten problems each
// are more than 256 KiB); the median of five reads.
void MeasureTerm(int port, Teacher& teacher) {
  const auto [id, code] = teacher.AddClass("Term");
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  std::vector<std::string> tokens;
  for (int p = 0; p < kTermPupils; ++p)
    tokens.push_back(Join(client, code, "P" + std::to_string(p)));
  uint64_t n = uint64_t{1} << 48;
  for (int sent = 0; sent < kTermRows;) {
    json rows = json::array();
    for (int i = 0; i < kTermBatch; ++i, ++sent) rows.push_back(Row(n++, 1 + i % 10));
    auto result = client.Post(
        "/api/results", {{"Authorization", "Bearer " + tokens[sent / kTermBatch % kTermPupils]}},
        json{{"rows", rows}}.dump(), "application/json");
    if (!result || result->status != 200) throw std::runtime_error("term rows refused");
  }
  for (const char* tail : {"", ".csv"}) {
    std::vector<double> times;
    std::size_t bytes = 0;
    for (int i = 0; i < 5; ++i) {
      const auto start = Clock::now();
      auto result = teacher.Read(id, tail);
      times.push_back(Ms(Clock::now() - start));
      bytes = result ? result->body.size() : 0;
    }
    std::printf("read a class of %d pupils, %d rows, %s: %.1f ms (median of 5; %.1f MB)\n",
                kTermPupils, kTermRows, *tail ? "CSV" : "JSON", Percentile(times, 0.5),
                static_cast<double>(bytes) / 1e6);
  }
}

// The CPU time the process has used so far (user and system), in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // After the command's name in parentheses: state, then ten fields, then utime and stime.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 0; i < 11; ++i) fields >> field;
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long PeakMemoryKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

Settings Parse(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--seconds") settings.seconds = std::stoi(value);
    if (name == "--cpus") settings.cpus = value;
    if (name == "--database") settings.database = value;
    if (name == "--hub") settings.hub = value;
    if (name == "--keep") settings.keep = value == "yes";
    if (name == "--senders") settings.senders = std::stoi(value);
    if (name == "--every") settings.every_ms = std::stoi(value);
  }
  return settings;
}

}  // namespace

int main(int argc, char** argv) {
  const Settings settings = Parse(argc, argv);
  const fs::path folder = fs::temp_directory_path() / ("hub_load-" + std::to_string(getpid()));
  fs::create_directories(folder);
  Hub hub;
  try {
    for (int t = 0; t < kTeachers; ++t)
      AddTeacher(settings, folder, "Teacher " + std::to_string(t));
    hub = StartHub(settings, folder);
    std::vector<int64_t> class_ids;
    std::vector<std::string> tokens;
    httplib::Client joiner("127.0.0.1", hub.port);
    joiner.set_keep_alive(true);
    for (int t = 0; t < kTeachers; ++t) {
      Teacher teacher(hub.port, "Teacher " + std::to_string(t));
      for (int c = 0; c < kClassesEach; ++c) {
        const auto [id, code] = teacher.AddClass("Class " + std::to_string(c));
        class_ids.push_back(id);
        for (int p = 0; p < kPupils / (kTeachers * kClassesEach) + 1; ++p) {
          if (static_cast<int>(tokens.size()) < kPupils) {
            tokens.push_back(Join(joiner, code, "Pupil " + std::to_string(tokens.size())));
          }
        }
      }
    }
    std::printf("hub on cpus %s, %s; %d pupils in %zu classes, %d senders%s, %d teachers reading\n",
                settings.cpus.c_str(), settings.database.empty() ? "SQLite" : "PostgreSQL", kPupils,
                class_ids.size(), settings.senders,
                settings.every_ms > 0
                    ? (" each posting every " + std::to_string(settings.every_ms) + " ms").c_str()
                    : "",
                kTeachers);
    const double cpu_before = CpuSeconds(hub.pid);
    const LoadFigures load = RunLoad(hub.port, tokens, class_ids, settings);
    const double cpu = CpuSeconds(hub.pid) - cpu_before;
    std::printf("results stored: %.0f per second over %.1f s (%ld posts, %ld failed)\n",
                static_cast<double>(load.posts - load.failures) / load.seconds, load.seconds,
                load.posts, load.failures);
    std::printf("hub's CPU: %.2f cores, %.0f us a post (the teachers' reads included)\n",
                cpu / load.seconds, cpu * 1e6 / static_cast<double>(std::max(load.posts, 1L)));
    std::printf("post latency: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                Percentile(load.post_ms, 0.5), Percentile(load.post_ms, 0.99),
                Percentile(load.post_ms, 1.0));
    std::printf("teacher's read of a class during the load: p50 %.2f ms, p99 %.2f ms\n",
                Percentile(load.read_ms, 0.5), Percentile(load.read_ms, 0.99));
    Teacher reader(hub.port, "Teacher 0");
    MeasureTerm(hub.port, reader);
    std::printf("hub's peak memory (VmHWM): %.1f MiB\n",
                static_cast<double>(PeakMemoryKiB(hub.pid)) / 1024);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "hub_load: %s\n", error.what());
    if (hub.pid > 0) kill(hub.pid, SIGTERM);
    return 1;
  }
  kill(hub.pid, SIGTERM);
  waitpid(hub.pid, nullptr, 0);
  if (settings.keep) {
    std::printf("the hub's folder: %s\n", folder.c_str());
  } else {
    fs::remove_all(folder);
  }
  return 0;
}
