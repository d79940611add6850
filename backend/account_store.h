#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/attempt_policy.h"
#include "backend/stored_user.h"

namespace backend {

// Everything a request needs, kept in one database so that any instance of the server can
// answer any request: accounts, sign-in sessions and reset codes (only as digests), and the
// attempt counters of the limits. Every value reaches SQL as a bound parameter. Times are
// milliseconds since the epoch. One store is used by one thread at a time. A failure of the
// database itself throws StoreError.
class AccountStore {
 public:
  enum class Write { Ok, Conflict, Failed };

  virtual ~AccountStore() = default;

  // Conflict when the e-mail (compared without regard to ASCII case) is taken; the database's
  // unique constraint decides, so two registrations at once never make two accounts.
  virtual Write CreateUser(const StoredUser& user, std::int64_t now, std::int64_t& id) = 0;
  virtual std::optional<StoredUser> FindByEmail(std::string_view email) = 0;
  virtual std::optional<StoredUser> FindById(std::int64_t id) = 0;
  // The e-mail changes only when given, and then the account's reset code goes too (it was
  // sent to the old address). Conflict when the e-mail is another account's.
  virtual Write UpdateUser(std::int64_t id, std::string_view name, std::string_view phone,
                           const std::optional<std::string>& email) = 0;
  // The new password, and the end of the code used and of every session, in one transaction.
  virtual bool ResetPassword(std::int64_t id, std::string_view hash,
                             std::string_view code_digest) = 0;

  virtual bool AddSession(std::string_view token_digest, std::int64_t user_id,
                          std::int64_t expires_at) = 0;
  // The account of a session not yet expired, read in one query: every request with a token
  // asks it.
  virtual std::optional<StoredUser> SessionOwner(std::string_view token_digest,
                                                 std::int64_t now) = 0;
  // True when the session existed.
  virtual bool DeleteSession(std::string_view token_digest) = 0;

  // One code per account: a new one replaces the previous.
  virtual bool PutResetCode(std::int64_t user_id, std::string_view code_digest,
                            std::int64_t expires_at) = 0;
  virtual bool ResetCodeTaken(std::string_view code_digest, std::int64_t now) = 0;
  virtual std::optional<std::int64_t> ResetCodeUser(std::string_view code_digest,
                                                    std::int64_t now) = 0;

  // Counts one attempt for `key` under `policy`, atomically: of many attempts at once, only
  // as many as the policy allows go ahead. A store that cannot count refuses.
  virtual AttemptPolicy::Outcome TakeAttempt(std::string_view key, const AttemptPolicy& policy,
                                             std::int64_t now) = 0;
  virtual void ClearAttempts(std::string_view key) = 0;
  // Takes back one attempt counted at `taken_at` (a sign-in that succeeded, or one refused
  // before its password was checked), reopening `policy`'s allowance. When no attempt came
  // after it, the wait it started goes too, so the state is as if it never came.
  virtual void ReleaseAttempt(std::string_view key, const AttemptPolicy& policy,
                              std::int64_t taken_at) = 0;

  virtual void PurgeExpired(std::int64_t now) = 0;

  // The server key kept in the database: `candidate` when none was kept yet.
  virtual std::string SharedKey(const std::string& candidate) = 0;
};

}  // namespace backend
