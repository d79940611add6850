#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "backend/account_store.h"

struct pg_conn;

namespace backend {

// The shared back end: one PostgreSQL database under any number of server instances. The
// connection string is a libpq one ("postgresql://user@host:port/db", "host=... dbname=...");
// empty takes the usual PG* environment. A lost connection is opened again on the next call.
class PostgresStore : public AccountStore {
 public:
  static std::unique_ptr<PostgresStore> Open(const std::string& conninfo, std::string* error);
  ~PostgresStore() override;
  PostgresStore(const PostgresStore&) = delete;
  PostgresStore& operator=(const PostgresStore&) = delete;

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
  class Result;
  PostgresStore(pg_conn* conn, std::string conninfo);
  bool Migrate(std::string* error);
  pg_conn* Connection();
  // The name `sql` is prepared under on this connection, preparing it on first use.
  const std::string& Prepared(pg_conn* conn, const char* sql, int params);
  // Runs one statement with text parameters; throws StoreError on anything but success or a
  // unique violation (reported through `conflict`).
  Result Run(const char* sql, std::initializer_list<std::string_view> params,
             bool* conflict = nullptr);
  // Runs `body` inside one transaction; a StoreError rolls it back and goes on up.
  template <class Body>
  auto InTransaction(Body&& body);

  pg_conn* conn_;
  std::string conninfo_;
  // Statements are parsed and planned once per connection, keyed by the SQL literal's address.
  std::unordered_map<const char*, std::string> prepared_;
};

}  // namespace backend
