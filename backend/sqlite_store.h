#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "backend/account_store.h"

struct sqlite3;

namespace backend {

// The embedded back end: one SQLite file in write-ahead-log mode, the default, so the server
// runs with nothing else installed. Schema versions are kept in `PRAGMA user_version`.
class SqliteStore : public AccountStore {
 public:
  // Connections of one process on one file share `writers`: a writer waits for the others on
  // it, woken as soon as they are done, instead of sleeping and retrying on SQLite's lock.
  // While a connection is open, the file belongs to its process: another process's Open fails.
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, std::string* error,
                                           std::shared_ptr<std::mutex> writers = nullptr);
  ~SqliteStore() override;
  class Cache;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  Write CreateUser(const StoredUser& user, std::int64_t now, std::int64_t& id) override;
  std::optional<StoredUser> FindByEmail(std::string_view email) override;
  std::optional<StoredUser> FindById(std::int64_t id) override;
  Write UpdateUser(std::int64_t id, std::string_view name, std::string_view phone,
                   const std::optional<std::string>& email) override;
  bool ResetPassword(std::int64_t id, std::string_view hash, std::string_view code_digest) override;
  bool AddSession(std::string_view token_digest, std::int64_t user_id,
                  std::int64_t expires_at) override;
  std::optional<StoredUser> SessionOwner(std::string_view token_digest, std::int64_t now) override;
  bool DeleteSession(std::string_view token_digest) override;
  bool PutResetCode(std::int64_t user_id, std::string_view code_digest,
                    std::int64_t expires_at) override;
  bool ResetCodeTaken(std::string_view code_digest, std::int64_t now) override;
  std::optional<std::int64_t> ResetCodeUser(std::string_view code_digest,
                                            std::int64_t now) override;
  AttemptPolicy::Outcome TakeAttempt(std::string_view key, const AttemptPolicy& policy,
                                     std::int64_t now) override;
  void ClearAttempts(std::string_view key) override;
  void ReleaseAttempt(std::string_view key, const AttemptPolicy& policy,
                      std::int64_t taken_at) override;
  void PurgeExpired(std::int64_t now) override;
  std::string SharedKey(const std::string& candidate) override;

 private:
  SqliteStore(sqlite3* db, std::shared_ptr<std::mutex> writers);
  bool Exec(const char* sql);
  bool Migrate(std::string* error);

  sqlite3* db_;
  std::unique_ptr<Cache> cache_;
  std::shared_ptr<std::mutex> writers_;
};

}  // namespace backend
