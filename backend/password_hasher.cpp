#include "backend/password_hasher.h"

#include <sodium.h>

#include <algorithm>

namespace backend {
namespace {

class SlotGuard {
 public:
  SlotGuard(std::counting_semaphore<64>& slots, std::atomic<int>& taken, int max_taken,
            std::atomic<long long>& spent)
      : slots_(slots), taken_(taken), spent_(spent) {
    if (taken_.fetch_add(1) >= max_taken) {
      taken_.fetch_sub(1);
      throw HasherBusy();
    }
    slots_.acquire();
    start_ = std::chrono::steady_clock::now();
  }
  ~SlotGuard() {
    spent_ += std::chrono::duration_cast<std::chrono::nanoseconds>(
                  std::chrono::steady_clock::now() - start_)
                  .count();
    slots_.release();
    taken_.fetch_sub(1);
  }
  SlotGuard(const SlotGuard&) = delete;
  SlotGuard& operator=(const SlotGuard&) = delete;

 private:
  std::counting_semaphore<64>& slots_;
  std::atomic<int>& taken_;
  std::atomic<long long>& spent_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

PasswordHasher::Cost PasswordHasher::Interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}
PasswordHasher::Cost PasswordHasher::Moderate() {
  return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
}
PasswordHasher::Cost PasswordHasher::Minimal() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(Cost cost, int max_concurrent, int max_waiting)
    : cost_(cost),
      slots_(std::clamp(max_concurrent, 1, 64)),
      max_taken_(std::clamp(max_concurrent, 1, 64) + std::max(max_waiting, 0)) {}

std::optional<std::string> PasswordHasher::Hash(std::string_view password) {
  char out[crypto_pwhash_STRBYTES];
  SlotGuard guard(slots_, taken_, max_taken_, spent_ns_);
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.opslimit, cost_.memlimit,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return std::nullopt;
  return std::string(out);
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) {
  if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  SlotGuard guard(slots_, taken_, max_taken_, spent_ns_);
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace backend
