#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/stored_user.h"

struct sqlite3;

namespace backend {

// The server's SQLite file: accounts, sign-in sessions and reset codes. Sessions and codes are
// kept only as digests. Every value reaches SQL as a bound parameter. Not synchronised: the
// service holds its lock around every call. Times are milliseconds since the epoch.
class AccountStore {
 public:
  enum class Write { Ok, Conflict, Failed };

  static std::unique_ptr<AccountStore> Open(const std::filesystem::path& file, std::string* error);
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  // Conflict when the e-mail (compared without regard to ASCII case) is taken.
  Write CreateUser(const StoredUser& user, std::int64_t now, std::int64_t& id);
  std::optional<StoredUser> FindByEmail(std::string_view email);
  std::optional<StoredUser> FindById(std::int64_t id);
  // The e-mail changes only when given. Conflict when it is another account's.
  Write UpdateUser(std::int64_t id, std::string_view name, std::string_view phone,
                   const std::optional<std::string>& email);
  bool SetPassword(std::int64_t id, std::string_view hash);

  bool AddSession(std::string_view token_digest, std::int64_t user_id, std::int64_t expires_at);
  std::optional<std::int64_t> SessionUser(std::string_view token_digest, std::int64_t now);
  bool DeleteSessions(std::int64_t user_id);

  // One code per account: a new one replaces the previous.
  bool PutResetCode(std::int64_t user_id, std::string_view code_digest, std::int64_t expires_at);
  bool ResetCodeTaken(std::string_view code_digest, std::int64_t now);
  std::optional<std::int64_t> ResetCodeUser(std::string_view code_digest, std::int64_t now);
  bool DeleteResetCode(std::string_view code_digest);
  // A wrong code cannot tell which account it was aimed at, so it counts against every live
  // code; a code that reaches `max_failures` is gone.
  void CountWrongCode(std::int64_t now, int max_failures);

  void PurgeExpired(std::int64_t now);

 private:
  explicit AccountStore(sqlite3* db);
  bool Exec(const char* sql);

  sqlite3* db_;
};

}  // namespace backend
