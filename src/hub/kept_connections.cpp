#include "hub/kept_connections.h"

#include <netdb.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qd::hub {
namespace {

// Waits for `events` on `fd` at most `timeout_ms` (-1: as long as it takes).
bool PollFor(int fd, short events, int timeout_ms) {
  pollfd entry{fd, events, 0};
  int result;
  do {
    result = ::poll(&entry, 1, timeout_ms);
  } while (result < 0 && errno == EINTR);
  return result > 0;
}

// The socket's own timeout for `option` (SO_RCVTIMEO or SO_SNDTIMEO) in ms; -1 when it has none.
int SocketTimeoutMs(int fd, int option) {
  timeval timeout{};
  socklen_t size = sizeof timeout;
  if (::getsockopt(fd, SOL_SOCKET, option, &timeout, &size) != 0) return -1;
  const long ms = timeout.tv_sec * 1000L + timeout.tv_usec / 1000L;
  return ms > 0 ? static_cast<int>(ms) : -1;
}

void NumericAddress(const sockaddr_storage& address, socklen_t size, std::string& ip, int& port) {
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), size, host, sizeof host, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    return;
  }
  ip = host;
  port = std::atoi(service);
}

}  // namespace

ClientConnection::~ClientConnection() {
  if (ssl_) {
    SSL_shutdown(ssl_);
    SSL_free(ssl_);
  }
  ::shutdown(fd_, SHUT_RDWR);
  ::close(fd_);
}

bool ClientConnection::AcceptTls(SSL_CTX* context) {
  SSL* ssl = SSL_new(context);
  if (!ssl) return false;
  if (SSL_set_fd(ssl, fd_) != 1 || SSL_accept(ssl) != 1) {
    SSL_free(ssl);
    return false;
  }
  ssl_ = ssl;
  return true;
}

bool ClientConnection::HasDataWaiting() const {
  return (ssl_ && SSL_pending(ssl_) > 0) || PollFor(fd_, POLLIN, 0);
}

bool ConnectionStream::is_readable() const {
  if (taken_ < buffered_ || (connection_.ssl() && SSL_pending(connection_.ssl()) > 0)) {
    return true;
  }
  return PollFor(connection_.fd(), POLLIN, SocketTimeoutMs(connection_.fd(), SO_RCVTIMEO));
}

bool ConnectionStream::is_writable() const {
  return PollFor(connection_.fd(), POLLOUT, SocketTimeoutMs(connection_.fd(), SO_SNDTIMEO));
}

ssize_t ConnectionStream::ReadSome(char* ptr, size_t size) {
  if (SSL* ssl = connection_.ssl()) {
    const int got = SSL_read(ssl, ptr, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
    return got > 0 ? got : -1;
  }
  ssize_t got;
  do {
    got = ::recv(connection_.fd(), ptr, size, 0);
  } while (got < 0 && errno == EINTR);
  return got > 0 ? got : -1;
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
  // What was written must reach the client before waiting for it (such as "100 Continue").
  if (taken_ == buffered_ && !Flush()) return -1;
  if (taken_ == buffered_) {
    // A large read (a body) goes straight to the caller; a small one fills the buffer.
    if (size >= sizeof buffer_) return ReadSome(ptr, size);
    const ssize_t got = ReadSome(buffer_, sizeof buffer_);
    if (got <= 0) return got;
    buffered_ = static_cast<size_t>(got);
    taken_ = 0;
  }
  const size_t n = std::min(size, buffered_ - taken_);
  std::memcpy(ptr, buffer_ + taken_, n);
  taken_ += n;
  return static_cast<ssize_t>(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
  if (failed_) return -1;
  if (out_size_ + size > sizeof out_ && !Flush()) return -1;
  if (size >= sizeof out_) return SendAll(ptr, size) ? static_cast<ssize_t>(size) : -1;
  std::memcpy(out_ + out_size_, ptr, size);
  out_size_ += size;
  return static_cast<ssize_t>(size);
}

bool ConnectionStream::Flush() {
  if (failed_) return false;
  const size_t size = out_size_;
  out_size_ = 0;
  return size == 0 || SendAll(out_, size);
}

bool ConnectionStream::SendAll(const char* data, size_t size) {
  while (size > 0) {
    ssize_t put;
    if (SSL* ssl = connection_.ssl()) {
      put = SSL_write(ssl, data, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
      if (put <= 0) put = -1;
    } else {
      put = ::send(connection_.fd(), data, size, MSG_NOSIGNAL);
      if (put < 0 && errno == EINTR) continue;
    }
    if (put < 0) {
      failed_ = true;
      return false;
    }
    data += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (::getpeername(connection_.fd(), reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    NumericAddress(address, size, ip, port);
  }
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (::getsockname(connection_.fd(), reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    NumericAddress(address, size, ip, port);
  }
}

KeptConnections::KeptConnections(std::chrono::milliseconds idle_limit, Ready ready)
    : idle_limit_(idle_limit), ready_(std::move(ready)) {}

KeptConnections::~KeptConnections() { Stop(); }

void KeptConnections::Start() {
  std::lock_guard lock(mutex_);
  if (running_) return;
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event wake_event{};
  wake_event.events = EPOLLIN;
  wake_event.data.u64 = UINT64_MAX;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &wake_event);
  running_ = true;
  thread_ = std::thread([this] { Run(); });
}

void KeptConnections::Stop() {
  std::vector<Slot> closing;
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    running_ = false;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t put = ::write(wake_, &one, sizeof one);
  }
  thread_.join();
  {
    std::lock_guard lock(mutex_);
    closing.swap(slots_);
    deadlines_.clear();
    ::close(epoll_);
    ::close(wake_);
    epoll_ = wake_ = -1;
  }
  // `closing` closes them here, outside the lock.
}

void KeptConnections::Keep(std::shared_ptr<ClientConnection> connection) {
  std::unique_lock lock(mutex_);
  if (!running_) return;  // closes it
  if (connection->HasDataWaiting()) {
    lock.unlock();
    ready_(std::move(connection));
    return;
  }
  const int fd = connection->fd();
  if (static_cast<size_t>(fd) >= slots_.size()) slots_.resize(static_cast<size_t>(fd) + 1);
  Slot& slot = slots_[static_cast<size_t>(fd)];
  slot.connection = std::move(connection);
  ++slot.keeping;
  deadlines_.push_back({std::chrono::steady_clock::now() + idle_limit_, fd, slot.keeping});
  epoll_event event{};
  event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
  event.data.u64 = (static_cast<uint64_t>(slot.keeping) << 32) | static_cast<uint32_t>(fd);
  // The fd is in the set from an earlier keeping, or new (a closed one's number used again).
  if (::epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event) != 0) {
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
  }
}

void KeptConnections::Run() {
  constexpr int kBatch = 64;
  epoll_event events[kBatch];
  int timeout_ms = -1;
  for (;;) {
    const int count = ::epoll_wait(epoll_, events, kBatch, timeout_ms);
    for (int i = 0; i < count; ++i) {
      if (events[i].data.u64 == UINT64_MAX) return;  // stopping
      HandOver(static_cast<int>(events[i].data.u64 & 0xffffffffu),
               static_cast<uint32_t>(events[i].data.u64 >> 32));
    }
    timeout_ms = CloseIdle();
  }
}

void KeptConnections::HandOver(int fd, uint32_t keeping) {
  std::shared_ptr<ClientConnection> connection;
  {
    std::lock_guard lock(mutex_);
    if (static_cast<size_t>(fd) >= slots_.size()) return;
    Slot& slot = slots_[static_cast<size_t>(fd)];
    if (slot.keeping != keeping || !slot.connection) return;
    connection = std::move(slot.connection);
  }
  // Readable is also how a client's close shows; the worker finds that out and closes it.
  ready_(std::move(connection));
}

int KeptConnections::CloseIdle() {
  std::vector<std::shared_ptr<ClientConnection>> idle;
  int next_ms = -1;
  {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    while (!deadlines_.empty()) {
      const Deadline& first = deadlines_.front();
      Slot& slot = slots_[static_cast<size_t>(first.fd)];
      const bool current = slot.connection && slot.keeping == first.keeping;
      if (current && first.at > now) {
        next_ms =
            static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(first.at - now).count());
        break;
      }
      if (current) idle.push_back(std::move(slot.connection));
      deadlines_.pop_front();
    }
  }
  return next_ms;  // `idle` closes them here, outside the lock
}

}  // namespace qd::hub
