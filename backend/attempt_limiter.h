#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace backend {

// Counts events per key inside a sliding window (failed sign-ins per account, recovery e-mails
// per address). Not synchronised: the owner holds its lock around every call.
class AttemptLimiter {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  AttemptLimiter(int limit, std::chrono::seconds window);

  // True when `key` already has `limit` events inside the window ending at `now`.
  bool Exceeded(const std::string& key, TimePoint now);
  void Record(const std::string& key, TimePoint now);
  void Clear(const std::string& key);
  std::size_t keys() const { return events_.size(); }

 private:
  void Expire(std::deque<TimePoint>& events, TimePoint now) const;
  void Sweep(TimePoint now);

  int limit_;
  std::chrono::seconds window_;
  std::unordered_map<std::string, std::deque<TimePoint>> events_;
  std::size_t records_since_sweep_ = 0;
};

}  // namespace backend
