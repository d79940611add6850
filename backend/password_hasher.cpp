/*
 * Hashes and checks passwords with libsodium on a small pool of lower-priority threads, while the
 * calling thread waits for the result. Hash and Verify first take a Place, which bounds how many
 * calls are running or waiting, and then pass the work to RunOnPool. Too many calls, or a queue
 * that refuses the job, end in HasherBusy.
 */
#include "backend/password_hasher.h"

#include <sodium.h>

#include <algorithm>
#include <condition_variable>
#include <thread>

namespace backend {
namespace {

// How much lower the hashing threads run than the request threads (nice steps).
constexpr int kLowerPriority = 5;

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

PasswordHasher::Place::Place(PasswordHasher& hasher) : hasher_(hasher) {
  // fetch_add returns the count before this call: with a limit of 3, the calls seeing 0, 1 and 2
  // pass and one seeing 3 is refused. The place is returned by hand, since a throwing constructor
  // gets no destructor call.
  if (hasher_.taken_.fetch_add(1) >= hasher_.max_taken_) {
    hasher_.taken_.fetch_sub(1);
    throw HasherBusy();
  }
}

PasswordHasher::Place::~Place() {
  hasher_.taken_.fetch_sub(1);
}

PasswordHasher::Cost PasswordHasher::Interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}
PasswordHasher::Cost PasswordHasher::Moderate() {
  return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
}
PasswordHasher::Cost PasswordHasher::Minimal() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

namespace {

int HashingThreads(int wanted) {
  // hardware_concurrency may be 0 when unknown; taking at least 2 keeps the upper bound at 1 or
  // more. Asking for 8 on 4 cores gives 3.
  const int cores = static_cast<int>(std::max(std::thread::hardware_concurrency(), 2u));
  return std::clamp(wanted, 1, std::min(64, cores - 1));
}

}  // namespace

PasswordHasher::PasswordHasher(Cost cost, int threads, int max_waiting)
    : cost_(cost),
      max_taken_(HashingThreads(threads) + std::max(max_waiting, 0)),
      queue_(HashingThreads(threads), kLowerPriority) {}

PasswordHasher::~PasswordHasher() {
  queue_.Close();
}

std::chrono::nanoseconds PasswordHasher::TimeSpent() const {
  std::lock_guard lock(mutex_);
  // Includes jobs still running: with 100 spent, starts at 10 and 30 and a clock of 50, this is
  // 100 + 2 * 50 - 40 = 160.
  return std::chrono::nanoseconds(spent_ns_ + running_ * NowNs() - running_since_ns_);
}

void PasswordHasher::RunOnPool(const std::function<void()>& work) {
  std::mutex done_mutex;
  std::condition_variable finished;
  bool done = false;
  // The job refers to locals of this call, so the function must not return before done is set.
  const bool queued = queue_.Push([&] {
    const long long start = NowNs();
    {
      std::lock_guard lock(mutex_);
      ++running_;
      running_since_ns_ += start;
    }
    work();
    const long long end = NowNs();
    {
      std::lock_guard lock(mutex_);
      spent_ns_ += end - start;
      --running_;
      running_since_ns_ -= start;
    }
    // Told under the lock: once the caller sees it, it may return and take these with it.
    std::lock_guard lock(done_mutex);
    done = true;
    finished.notify_one();
  });
  // A closing hasher answers as a full one does: a check that never ran is no wrong password.
  if (!queued) throw HasherBusy();
  std::unique_lock lock(done_mutex);
  finished.wait(lock, [&] { return done; });
}

std::optional<std::string> PasswordHasher::Hash(std::string_view password) {
  const Place place(*this);
  char out[crypto_pwhash_STRBYTES];
  bool ok = false;
  RunOnPool([&] {
    ok = crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.opslimit,
                               cost_.memlimit, crypto_pwhash_ALG_ARGON2ID13) == 0;
  });
  if (!ok) return std::nullopt;
  return std::string(out);
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) {
  // crypto_pwhash_STRBYTES counts the terminating zero, so a string that long cannot be a hash. It
  // is turned away without taking a place.
  if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  const Place place(*this);
  bool matches = false;
  RunOnPool([&] {
    // The cost comes from the hash string itself, so hashes made under another cost_ still verify.
    matches = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
  });
  return matches;
}

}  // namespace backend
