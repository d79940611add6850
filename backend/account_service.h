#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "backend/account_store.h"
#include "backend/attempt_limiter.h"
#include "backend/outbox.h"
#include "backend/password_hasher.h"
#include "backend/server_clock.h"
#include "backend/service_result.h"

namespace backend {

// The account endpoints without HTTP: register, sign in, the current user, profile update and
// the two recovery steps. Safe to call from several server threads; password hashing runs
// outside the lock.
class AccountService {
 public:
  struct Settings {
    std::filesystem::path database;
    std::filesystem::path outbox;
    // Key of the reset-code digests (created on first start, owner-only); empty keeps a
    // random key for this run only.
    std::filesystem::path key_file;
    PasswordHasher::Cost cost = PasswordHasher::Interactive();
    ServerClock clock = SystemClock();
  };

  static constexpr int kMaxFailedSignIns = 5;
  static constexpr std::chrono::minutes kSignInWindow{15};
  static constexpr std::chrono::minutes kCodeLifetime{15};
  static constexpr int kMaxCodeTries = 5;
  static constexpr int kMaxEmailsPerWindow = 3;
  static constexpr std::chrono::hours kSessionLifetime{24 * 30};
  static constexpr std::size_t kMinPassword = 6;
  static constexpr std::size_t kMaxPassword = 256;

  static std::unique_ptr<AccountService> Open(Settings settings, std::string* error);

  ServiceResult Login(std::string_view body);
  ServiceResult GetMe(std::string_view authorization);
  ServiceResult CreateUser(std::string_view body);
  ServiceResult UpdateUser(std::string_view authorization, std::string_view id,
                           std::string_view body);
  // Answers alike for a known and an unknown address, so the answer tells nobody who plays.
  ServiceResult SendCode(std::string_view email);
  ServiceResult ResetPassword(std::string_view code, std::string_view body);

  PasswordHasher& hasher() { return hasher_; }
  const Outbox& outbox() const { return outbox_; }
  std::chrono::system_clock::time_point Now() const { return clock_(); }

 private:
  AccountService(Settings settings, std::unique_ptr<AccountStore> store, std::string code_key);
  std::int64_t NowMs() const;
  // The signed-in account for an "Authorization" value, under the lock.
  std::optional<StoredUser> SignedIn(std::string_view authorization);

  ServerClock clock_;
  PasswordHasher hasher_;
  Outbox outbox_;
  std::string code_key_;
  std::string dummy_hash_;
  std::mutex mutex_;
  std::unique_ptr<AccountStore> store_;
  AttemptLimiter failed_sign_ins_;
  AttemptLimiter emails_;
};

}  // namespace backend
