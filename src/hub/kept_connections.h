// The hub's connections between requests. The HTTP library gives a connection a worker thread
// for as long as it is kept alive, so a class's idle programs would hold every worker while a
// teacher's request waited behind them. Here a worker holds a connection only while it reads,
// handles and answers one request; between requests the connection waits with all the others
// in one epoll set (KeptConnections), which hands it back to a worker when its next request
// arrives and closes it when it has been idle too long.
#pragma once

#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qd::hub {

// A client's connection, plain or TLS (`ssl` set once its handshake is done); closed (TLS
// close_notify, then the socket) when the last holder lets go.
class ClientConnection {
 public:
  explicit ClientConnection(int fd) : fd_(fd) {}
  ~ClientConnection();
  ClientConnection(const ClientConnection&) = delete;
  ClientConnection& operator=(const ClientConnection&) = delete;

  int fd() const { return fd_; }
  SSL* ssl() const { return ssl_; }
  // Makes it a TLS connection by the handshake of `context`; false when the handshake fails.
  bool AcceptTls(SSL_CTX* context);
  // True when a request's bytes are already here to be read (TLS may hold some decrypted).
  bool HasDataWaiting() const;

 private:
  int fd_;
  SSL* ssl_ = nullptr;
};

// The library's view of a connection while one request is served on it: reads are buffered
// (the library reads a request's head a byte at a time), and so are writes, until Flush or
// the next read: the library writes an answer's head and body apart, and each would be a
// packet of its own. Every wait for the client is bounded by the socket's own timeouts, which
// the library sets on each accepted socket.
class ConnectionStream final : public httplib::Stream {
 public:
  explicit ConnectionStream(const ClientConnection& connection) : connection_(connection) {}

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  int socket() const override { return connection_.fd(); }

  // Sends what was written; false when the client cannot take it.
  bool Flush();

 private:
  ssize_t ReadSome(char* ptr, size_t size);
  bool SendAll(const char* data, size_t size);

  const ClientConnection& connection_;
  char buffer_[4096];
  size_t buffered_ = 0;
  size_t taken_ = 0;
  char out_[16384];
  size_t out_size_ = 0;
  bool failed_ = false;
};

// The idle connections, waited on by one thread: `ready` is called (on that thread) with a
// connection whose next request has arrived; one idle for `idle_limit` is closed.
class KeptConnections {
 public:
  using Ready = std::function<void(std::shared_ptr<ClientConnection>)>;
  KeptConnections(std::chrono::milliseconds idle_limit, Ready ready);
  ~KeptConnections();
  KeptConnections(const KeptConnections&) = delete;
  KeptConnections& operator=(const KeptConnections&) = delete;

  void Start();
  // Waits for the connection's next request; closes it at once when stopped.
  void Keep(std::shared_ptr<ClientConnection> connection);
  // Ends the waiting and closes every connection still waiting; Start begins again.
  void Stop();

 private:
  // A kept connection: a number (the fd's slot and a count of its keepings) tells a stale
  // wake-up or deadline from the current one.
  struct Slot {
    std::shared_ptr<ClientConnection> connection;
    uint32_t keeping = 0;
  };
  struct Deadline {
    std::chrono::steady_clock::time_point at;
    int fd;
    uint32_t keeping;
  };

  void Run();
  void HandOver(int fd, uint32_t keeping);
  // Closes the connections idle past their deadline; the time to the next deadline (ms), or -1.
  int CloseIdle();

  const std::chrono::milliseconds idle_limit_;
  const Ready ready_;
  int epoll_ = -1;
  int wake_ = -1;  // an eventfd that ends the thread's wait when stopping
  std::thread thread_;
  std::mutex mutex_;
  bool running_ = false;
  std::vector<Slot> slots_;         // by fd
  std::deque<Deadline> deadlines_;  // in the order kept, so also by time
};

// The server's workers (a pool of the library's kind), which the library makes when it starts
// listening and shuts down when it stops: that stop closes the kept connections first, then
// lets the workers finish the requests they have.
class HubWorkers final : public httplib::ThreadPool {
 public:
  HubWorkers(size_t threads, KeptConnections& kept) : ThreadPool(threads), kept_(kept) {}
  void shutdown() override {
    kept_.Stop();
    ThreadPool::shutdown();
  }

 private:
  KeptConnections& kept_;
};

}  // namespace qd::hub
