#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "backend/work_queue.h"

namespace backend {

// Argon2id password hashes (libsodium's self-describing string form, salt included).
//
// Each hash takes tens of megabytes, so at most a few run at once, and only a few more wait
// for their turn: past that, a request is refused with HasherBusy (the server answers 503 with
// "Retry-After") instead of queueing without end and holding the threads other requests need.
class HasherBusy : public std::runtime_error {
 public:
  HasherBusy() : std::runtime_error("every password check is taken") {}
};

class PasswordHasher {
 public:
  struct Cost {
    unsigned long long opslimit;
    std::size_t memlimit;
  };
  // The production cost: libsodium's "interactive" limits (2 passes, 64 MiB).
  static Cost Interactive();
  static Cost Moderate();
  // The smallest cost libsodium accepts; for tests only, where hashing time is not the point.
  static Cost Minimal();

  // `threads` checks run at once, each on a thread of the hasher's own at a lower scheduling
  // priority than the server's request threads, never more threads than the processor has cores
  // less one, so hashing cannot take every core from the requests; `max_waiting` more wait.
  explicit PasswordHasher(Cost cost, int threads = 4, int max_waiting = 8);
  ~PasswordHasher();  // after the checks under way
  PasswordHasher(const PasswordHasher&) = delete;
  PasswordHasher& operator=(const PasswordHasher&) = delete;

  // One place of the pool (a running check, or one waiting for a thread), held until it is
  // destroyed; every check holds one. HasherBusy when every place is taken. Tests fill the
  // pool with it.
  class Place {
   public:
    explicit Place(PasswordHasher& hasher);
    ~Place();
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

   private:
    PasswordHasher& hasher_;
  };

  // Both wait for the check, run on one of the hasher's threads.
  std::optional<std::string> Hash(std::string_view password);
  // False for a wrong password and for a hash that cannot be read.
  bool Verify(const std::string& hash, std::string_view password);

  // Time spent inside the hash function, summed over every call, the checks under way up to
  // now included, so that two readings bound the hashing done between them: the bench's
  // hashing share.
  std::chrono::nanoseconds TimeSpent() const;
  const Cost& cost() const { return cost_; }
  int threads() const { return queue_.threads(); }

 private:
  // Runs `work` on a hasher thread and returns when it is done.
  void RunOnPool(const std::function<void()>& work);

  Cost cost_;
  int max_taken_;  // running and waiting together
  std::atomic<int> taken_{0};
  // Under `mutex_`: finished checks' time, and the checks running with their start times summed.
  long long spent_ns_ = 0;
  int running_ = 0;
  long long running_since_ns_ = 0;
  mutable std::mutex mutex_;
  WorkQueue queue_;  // last: its threads go before what the checks use
};

}  // namespace backend
