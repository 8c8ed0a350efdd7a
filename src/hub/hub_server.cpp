#include "hub/hub_server.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <malloc.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

#include "hub/api.h"
#include "hub/kept_connections.h"
#include "hub/web_files.h"

namespace qd::hub {
namespace {

// The workers that serve requests. A connection holds one only while a request of it is read,
// handled and answered; between requests it waits among the kept connections, however many.
constexpr int kServerThreads = 64;
// How long a connection is kept open for its next request: longer than a pupil's program
// usually takes to finish its next set, so that most posts find their connection open.
constexpr std::chrono::seconds kKeepAlive{15};
constexpr int kMallocArenas = 4;

// The headers of every answer: cross-origin isolation for the browser build (its worker blocks
// on shared memory), no guessing of types, and the marks by which the browser build's page knows
// that a class hub serves it (and asks who is drilling) rather than a plain web server: the
// page reads its own Server-Timing at once, and asks for X-QuizDrill-Hub (a HEAD of itself) only
// where a service worker's script answered it.
const httplib::Headers kEveryAnswer{
    {"Cross-Origin-Opener-Policy", "same-origin"},
    {"Cross-Origin-Embedder-Policy", "require-corp"},
    {"Cross-Origin-Resource-Policy", "same-origin"},
    {"X-Content-Type-Options", "nosniff"},
    {"X-QuizDrill-Hub", "1"},
    {"Server-Timing", "quizdrill-hub"},
};

// Pupils' programs connect in bursts (a class finishing a set together). The library listens
// with a queue of 5 waiting connections, and a connection beyond it waits a second for its
// retry: the hub widens the queue once the port is bound.
constexpr int kListenBacklog = 1024;

// The library compresses an answer as the request's Accept-Encoding asks: brotli first, at its
// highest quality, anew for every answer (some 3 s of processor time for the files of a page,
// 39 s for a term of a class's results as JSON). The API's answers but one are a few hundred
// bytes of JSON, cheaper sent as they are (gzip's set-up alone costs half as much again as the
// whole answer); a class's results, megabytes, the library gzips at zlib's default level, some
// 6 ms a megabyte for a tenth of the bytes or less. The browser build's files keep the header as
// the client sent it: they go out as their copies compressed ahead (web_files.h).
void ChooseApiCompression(httplib::Request& request) {
  if (!IsApiPath(request.path)) return;
  const bool gzip = ReadsClassResults(request.path) &&
                    Accepts(request.get_header_value("Accept-Encoding"), "gzip");
  request.headers.erase("Accept-Encoding");
  if (gzip) request.headers.emplace("Accept-Encoding", "gzip");
}

// A server of the library (HTTP or HTTPS) whose workers serve a request at a time: it takes
// each accepted connection, and a connection between requests, away from the library's
// keep-alive wait (which holds a worker) to the kept connections.
template <class Base>
class HubHttpServer final : public Base {
 public:
  using Base::Base;
  HubHttpServer(const HubHttpServer&) = delete;
  HubHttpServer& operator=(const HubHttpServer&) = delete;

  void WidenListenQueue() { ::listen(this->svr_sock_, kListenBacklog); }
  void UseKeptConnections() {
    this->new_task_queue = [this] {
      workers_ = new HubWorkers(kServerThreads, kept_);
      kept_.Start();
      return workers_;
    };
  }

 private:
  static constexpr bool kTls = std::is_same_v<Base, httplib::SSLServer>;

  bool process_and_close_socket(socket_t sock) override {
    auto connection = std::make_shared<ClientConnection>(sock);
    if constexpr (kTls) {
      if (!connection->AcceptTls(this->ssl_context())) return false;
    }
    if (!connection->HasDataWaiting()) {
      kept_.Keep(std::move(connection));
      return true;
    }
    return ServeRequest(std::move(connection));
  }

  // Serves the request that has arrived on `connection`, then keeps it for the next one unless
  // it was closed, failed or asked to be closed.
  bool ServeRequest(std::shared_ptr<ClientConnection> connection) {
    ConnectionStream stream(*connection);
    bool closed = false;
    const bool served =
        this->process_request(stream, false, closed, [&](httplib::Request& request) {
          if constexpr (kTls) request.ssl = connection->ssl();
          ChooseApiCompression(request);
        });
    if (!stream.Flush() || !served || closed) return false;
    kept_.Keep(std::move(connection));
    return true;
  }

  HubWorkers* workers_ = nullptr;  // the library owns them, from listening to its stop
  KeptConnections kept_{kKeepAlive, [this](std::shared_ptr<ClientConnection> connection) {
                          workers_->enqueue([this, connection] { ServeRequest(connection); });
                        }};
};

// The server of the settings (HTTPS with a certificate), and in `widen` how to widen its listen
// queue once it is bound; nothing when the certificate cannot be used (said on `err`).
std::unique_ptr<httplib::Server> MakeServer(const ServeSettings& settings, std::ostream& err,
                                            std::function<void()>& widen) {
  if (settings.tls_cert.empty() != settings.tls_key.empty()) {
    err << "quizdrill-hub: --tls-cert and --tls-key go together\n";
    return nullptr;
  }
  if (settings.tls_cert.empty()) {
    auto server = std::make_unique<HubHttpServer<httplib::Server>>();
    server->UseKeptConnections();
    widen = [raw = server.get()] { raw->WidenListenQueue(); };
    return server;
  }
  auto server = std::make_unique<HubHttpServer<httplib::SSLServer>>(settings.tls_cert.c_str(),
                                                                    settings.tls_key.c_str());
  if (!server->is_valid()) {
    err << "quizdrill-hub: cannot use the certificate " << settings.tls_cert << " with the key "
        << settings.tls_key << "; check that both are readable PEM files that belong together\n";
    return nullptr;
  }
  // An idle connection gives back its TLS buffers (some 30 KiB each) until its next request.
  SSL_CTX_set_mode(server->ssl_context(), SSL_MODE_RELEASE_BUFFERS);
  server->UseKeptConnections();
  widen = [raw = server.get()] { raw->WidenListenQueue(); };
  return server;
}

void SetUp(httplib::Server& server, const ServeSettings& settings, std::ostream& out) {
  server.set_payload_max_length(kMaxRequestBytes);
  // An answer goes out at once, not when the client acknowledges the one before (Nagle).
  server.set_tcp_nodelay(true);
  server.set_post_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    for (const auto& [name, value] : kEveryAnswer) response.set_header(name, value);
    if (request.path.rfind("/api/", 0) == 0) response.set_header("Cache-Control", "no-store");
  });
  std::error_code error;
  if (!settings.web_dir.empty() && std::filesystem::is_directory(settings.web_dir, error)) {
    ServeWebFiles(server, settings.web_dir);
  } else {
    out << "quizdrill-hub: no browser build to serve (build it with scripts/web.sh, or name it "
           "with --web DIR); serving the API only\n";
  }
}

// The IPv4 addresses of this machine's network interfaces but the loopback.
std::vector<std::string> NetworkAddresses() {
  std::vector<std::string> addresses;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return addresses;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN];
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    if (!::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) continue;
    if (std::string(text).rfind("127.", 0) != 0) addresses.emplace_back(text);
  }
  ::freeifaddrs(list);
  return addresses;
}

void SayWhere(const ServeSettings& settings, bool tls, int port, std::ostream& out) {
  const std::string scheme = tls ? "https://" : "http://";
  const bool everywhere = settings.listen == "0.0.0.0" || settings.listen == "::";
  const std::string host = everywhere ? "127.0.0.1"
                           : settings.listen.find(':') != std::string::npos
                               ? "[" + settings.listen + "]"
                               : settings.listen;
  out << "quizdrill-hub: serving on " << scheme << host << ":" << port << "/" << std::endl;
  if (!everywhere) return;
  out << "quizdrill-hub: listening on every address of this machine; pupils and teachers type:\n";
  for (const std::string& address : NetworkAddresses()) {
    out << "  " << scheme << address << ":" << port << "/\n";
  }
  out << std::flush;
}

// Every kept connection is an open file: a school's thousand pupils need more than the usual
// soft limit of 1,024, so the hub takes what the system allows it.
void RaiseOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

int Serve(Store& store, const ServeSettings& settings, std::ostream& out, std::ostream& err) {
  // SIGINT and SIGTERM are taken by one thread that stops the server; every other thread,
  // made after this, has them blocked.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // A client gone before its answer is written is that write's error, not the end of the hub.
  ::signal(SIGPIPE, SIG_IGN);
  RaiseOpenFileLimit();
  // A request is served by whichever worker is free, and glibc gives each thread that meets
  // another in malloc an arena of its own, which keeps the peak of the largest answer it wrote
  // (a term of results): a few arenas shared by all keep the hub's memory to one such peak.
  ::mallopt(M_ARENA_MAX, kMallocArenas);

  std::function<void()> widen_listen_queue;
  std::unique_ptr<httplib::Server> server = MakeServer(settings, err, widen_listen_queue);
  if (!server) return 1;
  Api api(store, ApiSettings{settings.trusted_proxy, !settings.tls_cert.empty()});
  api.Mount(*server);
  SetUp(*server, settings, out);
  const int port = settings.port == 0 ? server->bind_to_any_port(settings.listen)
                   : server->bind_to_port(settings.listen, settings.port) ? settings.port
                                                                          : -1;
  if (port <= 0) {
    err << "quizdrill-hub: cannot listen on " << settings.listen << " port " << settings.port
        << " (is another program using it?)\n";
    return 1;
  }
  widen_listen_queue();
  SayWhere(settings, !settings.tls_cert.empty(), port, out);
  std::atomic<bool> listening_ended = false;
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stop_signals, &signal);
    // stop() stops only a server already in its loop: a signal that came as soon as the start-up
    // lines were out, before listen_after_bind() began, would be lost, and the hub never end.
    while (!server->is_running() && !listening_ended) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server->stop();
  });
  const bool served = server->listen_after_bind();
  listening_ended = true;
  ::kill(::getpid(), SIGTERM);  // ends the stopper's wait when the server ended by itself
  stopper.join();
  return served ? 0 : 1;
}

std::string FindWebFolder(const std::string& program_path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path bin = fs::canonical(program_path, error).parent_path();
  if (error) return {};
  for (const fs::path& candidate : {bin.parent_path() / "share/quizdrill/web", bin / "../web"}) {
    if (fs::is_regular_file(candidate / "index.html", error)) {
      return fs::weakly_canonical(candidate, error).string();
    }
  }
  return {};
}

}  // namespace qd::hub
