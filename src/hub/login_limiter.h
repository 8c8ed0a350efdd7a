// Failed logins counted per teacher name and per client address: after five failures within a
// minute, that name or address is refused (429) until the oldest failure is a minute old.
#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace qd::hub {

class LoginLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kMaxFailures = 5;
  static constexpr std::chrono::seconds kWindow{60};

  // Whether a login of `name` from `address` is refused now.
  bool Refused(const std::string& name, const std::string& address, Clock::time_point now);
  void Failed(const std::string& name, const std::string& address, Clock::time_point now);

 private:
  using Failures = std::deque<Clock::time_point>;
  bool Full(const std::string& key, Clock::time_point now);
  void Forget(Clock::time_point now);

  std::mutex mutex_;
  std::unordered_map<std::string, Failures> failures_;  // "name:" or "addr:" + the value
  Clock::time_point last_sweep_{};
};

}  // namespace qd::hub
