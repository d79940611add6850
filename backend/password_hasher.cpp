#include "backend/password_hasher.h"

#include <sodium.h>

#include <algorithm>

namespace backend {
PasswordHasher::Place::Place(PasswordHasher& hasher) : hasher_(hasher) {
  if (hasher_.taken_.fetch_add(1) >= hasher_.max_taken_) {
    hasher_.taken_.fetch_sub(1);
    throw HasherBusy();
  }
  hasher_.slots_.acquire();
  start_ = std::chrono::steady_clock::now();
}

PasswordHasher::Place::~Place() {
  hasher_.spent_ns_ += std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now() - start_)
                           .count();
  hasher_.slots_.release();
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

PasswordHasher::PasswordHasher(Cost cost, int max_concurrent, int max_waiting)
    : cost_(cost),
      slots_(std::clamp(max_concurrent, 1, 64)),
      max_taken_(std::clamp(max_concurrent, 1, 64) + std::max(max_waiting, 0)) {}

std::optional<std::string> PasswordHasher::Hash(std::string_view password) {
  char out[crypto_pwhash_STRBYTES];
  Place place(*this);
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.opslimit, cost_.memlimit,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return std::nullopt;
  return std::string(out);
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) {
  if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  Place place(*this);
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace backend
