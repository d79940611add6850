#include "backend/password_hasher.h"

#include <sodium.h>

#include <algorithm>

#include "backend/thread_priority.h"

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

struct PasswordHasher::Job {
  const std::function<void()>* work = nullptr;
  bool done = false;
  std::condition_variable finished;
};

PasswordHasher::Place::Place(PasswordHasher& hasher) : hasher_(hasher) {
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

PasswordHasher::PasswordHasher(Cost cost, int threads, int max_waiting) : cost_(cost) {
  const int cores = static_cast<int>(std::max(std::thread::hardware_concurrency(), 2u));
  const int count = std::clamp(threads, 1, std::min(64, cores - 1));
  max_taken_ = count + std::max(max_waiting, 0);
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
}

PasswordHasher::~PasswordHasher() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  job_ready_.notify_all();
  for (auto& t : threads_) t.join();
}

std::chrono::nanoseconds PasswordHasher::TimeSpent() const {
  std::lock_guard lock(mutex_);
  return std::chrono::nanoseconds(spent_ns_ + running_ * NowNs() - running_since_ns_);
}

void PasswordHasher::RunOnPool(const std::function<void()>& work) {
  Job job;
  job.work = &work;
  std::unique_lock lock(mutex_);
  jobs_.push_back(&job);
  job_ready_.notify_one();
  job.finished.wait(lock, [&] { return job.done; });
}

void PasswordHasher::Work() {
  ThreadPriority::Lower(kLowerPriority);
  std::unique_lock lock(mutex_);
  for (;;) {
    // A thread done with one check takes the next waiting one straight away, without sleeping.
    job_ready_.wait(lock, [this] { return !jobs_.empty() || closing_; });
    if (jobs_.empty()) return;
    Job* job = jobs_.front();
    jobs_.pop_front();
    const long long start = NowNs();
    ++running_;
    running_since_ns_ += start;
    lock.unlock();
    (*job->work)();
    const long long end = NowNs();
    lock.lock();
    spent_ns_ += end - start;
    --running_;
    running_since_ns_ -= start;
    job->done = true;
    job->finished.notify_one();
  }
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
  if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  const Place place(*this);
  bool matches = false;
  RunOnPool([&] {
    matches = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
  });
  return matches;
}

}  // namespace backend
