// A pool of database connections shared by the hub's threads: a thread borrows one for a
// request and hands it back, so each connection is used by one thread at a time and its
// prepared statements stay ready for the next request.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace qd::hub {

template <class Connection>
class ConnectionPool {
 public:
  using Opener = std::function<std::unique_ptr<Connection>()>;
  explicit ConnectionPool(Opener open) : open_(std::move(open)) {}

  // A connection lent for the lifetime of the lease. A broken one (Healthy() false) is dropped
  // when it comes back, and the idle ones with it: they are likely cut off too (the database
  // restarted), so the next lease opens a fresh connection instead of failing once more.
  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    ~Lease() { pool_.GiveBack(std::move(connection_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection& operator*() { return *connection_; }
    Connection* operator->() { return connection_.get(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Connection> connection_;
  };

  Lease Borrow() {
    {
      std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        std::unique_ptr<Connection> connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
      }
    }
    return Lease(*this, open_());
  }

 private:
  void GiveBack(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    if (!connection || !connection->Healthy()) {
      idle_.clear();
      return;
    }
    idle_.push_back(std::move(connection));
  }

  Opener open_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace qd::hub
