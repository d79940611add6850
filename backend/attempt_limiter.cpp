#include "backend/attempt_limiter.h"

namespace backend {

AttemptLimiter::AttemptLimiter(int limit, std::chrono::seconds window)
    : limit_(limit), window_(window) {}

void AttemptLimiter::Expire(std::deque<TimePoint>& events, TimePoint now) const {
  while (!events.empty() && events.front() <= now - window_) events.pop_front();
}

bool AttemptLimiter::Exceeded(const std::string& key, TimePoint now) {
  auto it = events_.find(key);
  if (it == events_.end()) return false;
  Expire(it->second, now);
  return static_cast<int>(it->second.size()) >= limit_;
}

void AttemptLimiter::Record(const std::string& key, TimePoint now) {
  auto& events = events_[key];
  Expire(events, now);
  events.push_back(now);
  // Keys of attempts long past are dropped now and then, so guessing at many accounts cannot
  // grow the table without bound.
  if (++records_since_sweep_ >= 1024) Sweep(now);
}

void AttemptLimiter::Clear(const std::string& key) {
  events_.erase(key);
}

void AttemptLimiter::Sweep(TimePoint now) {
  records_since_sweep_ = 0;
  for (auto it = events_.begin(); it != events_.end();) {
    Expire(it->second, now);
    it = it->second.empty() ? events_.erase(it) : std::next(it);
  }
}

}  // namespace backend
