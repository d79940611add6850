#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/account_store.h"
#include "backend/attempt_policy.h"
#include "backend/mail_queue.h"
#include "backend/outbox.h"
#include "backend/password_hasher.h"
#include "backend/server_clock.h"
#include "backend/service_result.h"
#include "backend/store_pool.h"

namespace backend {

// The account endpoints without HTTP: register, sign in and out, the current user, profile
// update and the two recovery steps. Safe to call from several server threads at once: each
// call leases its own database connection, and hashing holds none. `client` is the caller's
// address, which the limits count by.
class AccountService {
 public:
  struct Settings {
    std::filesystem::path database;  // the SQLite file, unless `database_url` is given
    std::string database_url;        // a PostgreSQL connection string
    std::size_t connections = 16;    // database connections at most
    std::filesystem::path outbox;
    // Key of the reset-code digests (created on first start, owner-only); empty keeps the
    // key in the database, shared by every instance on it.
    std::filesystem::path key_file;
    PasswordHasher::Cost cost = PasswordHasher::Interactive();
    int hash_workers = 4;
    int hash_queue = 8;
    ServerClock clock = SystemClock();
  };

  // Failed sign-ins for one account from one address: five, then waits of 1 s, 2 s, 4 s ...
  // up to 15 minutes; forgotten after 15 quiet minutes or a success. Nobody elsewhere is held.
  static constexpr AttemptPolicy kSignInsPerAccountAndAddress{5, 15 * 60'000, 1000, 15 * 60'000};
  // Failed sign-ins from one address over every account (guessing across many accounts).
  static constexpr AttemptPolicy kSignInsPerAddress{50, 15 * 60'000, 1000, 15 * 60'000};
  // Reset attempts: ten per address and ten thousand over every client per 15 minutes.
  // Neither voids a code: a player with the right code from another address still gets in.
  static constexpr AttemptPolicy kResetsPerAddress{10, 15 * 60'000, 0, 0};
  static constexpr AttemptPolicy kResetsOverall{10'000, 15 * 60'000, 0, 0};
  static constexpr AttemptPolicy kEmailsPerAddress{3, 15 * 60'000, 0, 0};
  static constexpr std::chrono::minutes kCodeLifetime{15};
  // How long every recovery request takes to answer: longer than the e-mail work.
  static constexpr std::chrono::milliseconds kRecoveryAnswerTime{40};
  static constexpr std::chrono::hours kSessionLifetime{24 * 30};
  static constexpr std::size_t kMinPassword = 6;
  static constexpr std::size_t kMaxPassword = 256;

  static std::unique_ptr<AccountService> Open(Settings settings, std::string* error);

  ServiceResult Login(std::string_view body, std::string_view client);
  // Ends the session of the token in `authorization` (sign-out).
  ServiceResult Logout(std::string_view authorization);
  ServiceResult GetMe(std::string_view authorization);
  ServiceResult CreateUser(std::string_view body);
  // A new "email" also needs the account's "password" in the body.
  ServiceResult UpdateUser(std::string_view authorization, std::string_view id,
                           std::string_view body, std::string_view client);
  // Answers alike, and after the same time, for a known and an unknown address.
  ServiceResult SendCode(std::string_view email);
  ServiceResult ResetPassword(std::string_view code, std::string_view body,
                              std::string_view client);

  // Returns once the e-mails of earlier calls are in the outbox.
  void WaitForMail() { mail_.WaitIdle(); }
  PasswordHasher& hasher() { return hasher_; }
  const Outbox& outbox() const { return outbox_; }
  std::chrono::system_clock::time_point Now() const { return clock_(); }

 private:
  AccountService(Settings settings, std::unique_ptr<StorePool> stores, std::string code_key);
  std::int64_t NowMs() const;
  // The signed-in account for an "Authorization" value.
  std::optional<StoredUser> SignedIn(AccountStore& store, std::string_view authorization);
  // Checks `password` against the account at `email` with the sign-in limits of `client`:
  // 200 (the account in `user`), 401 or 429.
  ServiceResult CheckPassword(const std::string& email, std::string_view password,
                              std::string_view client, std::optional<StoredUser>& user);
  void MailCode(const std::string& address, std::chrono::system_clock::time_point now);

  ServerClock clock_;
  PasswordHasher hasher_;
  Outbox outbox_;
  std::string code_key_;
  std::string dummy_hash_;
  std::unique_ptr<StorePool> stores_;
  // Last, so it stops (finishing its jobs) before what the jobs use goes away.
  MailQueue mail_;
};

}  // namespace backend
