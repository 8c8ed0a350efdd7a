#include "hub/login_limiter.h"

namespace qd::hub {
namespace {

std::string NameKey(const std::string& name) { return "name:" + name; }
std::string AddressKey(const std::string& address) { return "addr:" + address; }

}  // namespace

bool LoginLimiter::Refused(const std::string& name, const std::string& address,
                           Clock::time_point now) {
  std::lock_guard lock(mutex_);
  return Full(NameKey(name), now) || Full(AddressKey(address), now);
}

void LoginLimiter::Failed(const std::string& name, const std::string& address,
                          Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Forget(now);
  failures_[NameKey(name)].push_back(now);
  failures_[AddressKey(address)].push_back(now);
}

bool LoginLimiter::Full(const std::string& key, Clock::time_point now) {
  const auto it = failures_.find(key);
  if (it == failures_.end()) return false;
  Failures& times = it->second;
  while (!times.empty() && now - times.front() >= kWindow) times.pop_front();
  return static_cast<int>(times.size()) >= kMaxFailures;
}

// Drops the keys whose failures are all older than the window, once a window, so that a
// stream of wrong names cannot grow the table without end.
void LoginLimiter::Forget(Clock::time_point now) {
  if (now - last_sweep_ < kWindow) return;
  last_sweep_ = now;
  for (auto it = failures_.begin(); it != failures_.end();) {
    it = !it->second.empty() && now - it->second.back() < kWindow ? std::next(it)
                                                                  : failures_.erase(it);
  }
}

}  // namespace qd::hub
