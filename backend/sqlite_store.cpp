#include "backend/sqlite_store.h"

#include <sqlite3.h>

#include <initializer_list>
#include <iterator>
#include <unordered_map>
#include <variant>

#include "backend/shared_migrations.h"
#include "backend/store_error.h"

namespace backend {
namespace {

using Param = std::variant<std::int64_t, std::string_view>;

}  // namespace

// The connection's prepared statements, kept for its life: a request's statements are parsed
// once per connection, not once per request. Keyed by the SQL literal's address.
class SqliteStore::Cache {
 public:
  explicit Cache(sqlite3* db) : db_(db) {}
  ~Cache() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  }
  sqlite3* db() const { return db_; }
  sqlite3_stmt* Get(const char* sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt);
      throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db_));
    }
    statements_.emplace(sql, stmt);
    return stmt;
  }

 private:
  sqlite3* db_;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

namespace {

// One cached statement with its parameters bound, reset for its next use on scope exit.
class Statement {
 public:
  Statement(SqliteStore::Cache& cache, const char* sql, std::initializer_list<Param> params)
      : db_(cache.db()), stmt_(cache.Get(sql)) {
    int index = 1;
    for (const Param& p : params) {
      if (const auto* i = std::get_if<std::int64_t>(&p)) {
        sqlite3_bind_int64(stmt_, index, *i);
      } else {
        auto text = std::get<std::string_view>(p);
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
      }
      ++index;
    }
  }
  ~Statement() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // SQLITE_ROW, SQLITE_DONE or SQLITE_CONSTRAINT; any other outcome throws StoreError.
  int Step() {
    int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && rc != SQLITE_CONSTRAINT)
      throw StoreError(std::string("database error: ") + sqlite3_errmsg(db_));
    return rc;
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
  }
  int Changes() const { return sqlite3_changes(db_); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Versioned schema: each step runs once, in order, inside a transaction, and sets
// `user_version`. Step 1 is the first release's schema (files made then are at version 0 and
// already hold it, hence IF NOT EXISTS).
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  phone TEXT NOT NULL,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
  token_digest TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_user ON sessions(user_id);
CREATE TABLE IF NOT EXISTS reset_codes (
  code_digest TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL UNIQUE REFERENCES users(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL,
  failures INTEGER NOT NULL DEFAULT 0
);
)sql",
    SharedMigrations::kAttempts,
    SharedMigrations::kServerKeys,
};

// A write transaction, rolled back unless committed (a statement that throws leaves it).
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      throw StoreError(std::string("cannot begin a transaction: ") + sqlite3_errmsg(db_));
  }
  ~Transaction() {
    if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
      throw StoreError(std::string("cannot commit: ") + sqlite3_errmsg(db_));
    open_ = false;
  }

 private:
  sqlite3* db_;
  bool open_ = true;
};

std::optional<StoredUser> ReadUser(Statement& s) {
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  StoredUser user;
  user.id = s.Int(0);
  user.name = s.Text(1);
  user.phone = s.Text(2);
  user.email = s.Text(3);
  user.password_hash = s.Text(4);
  return user;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file,
                                               std::string* error,
                                               std::shared_ptr<std::mutex> writers) {
  // SQLite's allocation statistics take one process-wide lock on every allocation, which the
  // server's threads would queue on; nothing here reads them. Set before SQLite first starts
  // (refused, harmlessly, when something else in the process started it already).
  static std::once_flag no_statistics;
  std::call_once(no_statistics, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  sqlite3* db = nullptr;
  // One thread at a time uses a connection (the pool leases it whole), so it needs no lock of
  // its own. The file is the process's alone while it is open: each read would otherwise take
  // and drop a file lock on the log's index with two system calls, under a lock every
  // connection of the process shares, which was most of a session lookup's time. The
  // connections of this process still exclude each other as before, and the index lives in
  // memory, rebuilt from the log after a crash; another process opening the file is refused.
  if (sqlite3_open_v2(file.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      "unix-excl") != SQLITE_OK) {
    if (error) *error = std::string("cannot open the database: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  if (!writers) writers = std::make_shared<std::mutex>();
  std::unique_ptr<SqliteStore> store(new SqliteStore(db, std::move(writers)));
  const std::lock_guard writing(*store->writers_);
  try {
    if (!store->Exec("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;")) {
      if (error)
        *error = sqlite3_errcode(db) == SQLITE_BUSY
                     ? "the database is in use by another process"
                     : std::string("cannot set up the database: ") + sqlite3_errmsg(db);
      return nullptr;
    }
    if (!store->Migrate(error)) return nullptr;
  } catch (const StoreError& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  return store;
}

SqliteStore::SqliteStore(sqlite3* db, std::shared_ptr<std::mutex> writers)
    : db_(db), cache_(std::make_unique<Cache>(db)), writers_(std::move(writers)) {}

bool SqliteStore::Migrate(std::string* error) {
  int version = 0;
  {
    Statement s(*cache_, "PRAGMA user_version", {});
    if (s.Step() == SQLITE_ROW) version = static_cast<int>(s.Int(0));
  }
  const int latest = static_cast<int>(std::size(kMigrations));
  if (version > latest) {
    if (error)
      *error = "the database has schema version " + std::to_string(version) +
               ", newer than this server knows (" + std::to_string(latest) + ")";
    return false;
  }
  for (; version < latest; ++version) {
    const std::string step = std::string("BEGIN IMMEDIATE;") + kMigrations[version] +
                             "PRAGMA user_version = " + std::to_string(version + 1) + "; COMMIT;";
    if (!Exec(step.c_str())) {
      if (error)
        *error = "cannot migrate the database to version " + std::to_string(version + 1) + ": " +
                 sqlite3_errmsg(db_);
      Exec("ROLLBACK");
      return false;
    }
  }
  return true;
}
SqliteStore::~SqliteStore() {
  cache_.reset();  // its statements go before the connection
  sqlite3_close(db_);
}

bool SqliteStore::Exec(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

SqliteStore::Write SqliteStore::CreateUser(const StoredUser& user, std::int64_t now,
                                           std::int64_t& id) {
  const std::lock_guard writing(*writers_);
  Statement s(*cache_,
              "INSERT INTO users(name, phone, email, password_hash, created_at) "
              "VALUES(?, ?, ?, ?, ?)",
              {user.name, user.phone, user.email, user.password_hash, now});
  const int rc = s.Step();
  if (rc == SQLITE_CONSTRAINT) return Write::Conflict;
  if (rc != SQLITE_DONE) return Write::Failed;
  id = sqlite3_last_insert_rowid(db_);
  return Write::Ok;
}

std::optional<StoredUser> SqliteStore::FindByEmail(std::string_view email) {
  Statement s(*cache_, "SELECT id, name, phone, email, password_hash FROM users WHERE email = ?",
              {email});
  return ReadUser(s);
}

std::optional<StoredUser> SqliteStore::FindById(std::int64_t id) {
  Statement s(*cache_, "SELECT id, name, phone, email, password_hash FROM users WHERE id = ?",
              {id});
  return ReadUser(s);
}

SqliteStore::Write SqliteStore::UpdateUser(std::int64_t id, std::string_view name,
                                           std::string_view phone,
                                           const std::optional<std::string>& email) {
  const std::lock_guard writing(*writers_);
  if (!email) {
    const int rc =
        Statement(*cache_, "UPDATE users SET name = ?, phone = ? WHERE id = ?", {name, phone, id})
            .Step();
    return rc == SQLITE_DONE ? Write::Ok : Write::Failed;
  }
  Transaction transaction(db_);
  const int rc = Statement(*cache_, "UPDATE users SET name = ?, phone = ?, email = ? WHERE id = ?",
                           {name, phone, std::string_view(*email), id})
                     .Step();
  if (rc == SQLITE_CONSTRAINT) return Write::Conflict;
  Statement(*cache_, "DELETE FROM reset_codes WHERE user_id = ?", {id}).Step();
  transaction.Commit();
  return Write::Ok;
}

bool SqliteStore::ResetPassword(std::int64_t id, std::string_view hash,
                                std::string_view code_digest) {
  const std::lock_guard writing(*writers_);
  Transaction transaction(db_);
  Statement(*cache_, "UPDATE users SET password_hash = ? WHERE id = ?", {hash, id}).Step();
  Statement(*cache_, "DELETE FROM reset_codes WHERE code_digest = ?", {code_digest}).Step();
  Statement(*cache_, "DELETE FROM sessions WHERE user_id = ?", {id}).Step();
  transaction.Commit();
  return true;
}

bool SqliteStore::AddSession(std::string_view token_digest, std::int64_t user_id,
                             std::int64_t expires_at) {
  const std::lock_guard writing(*writers_);
  return Statement(*cache_,
                   "INSERT INTO sessions(token_digest, user_id, expires_at) VALUES(?, ?, ?)",
                   {token_digest, user_id, expires_at})
             .Step() == SQLITE_DONE;
}

std::optional<StoredUser> SqliteStore::SessionOwner(std::string_view token_digest,
                                                    std::int64_t now) {
  Statement s(*cache_,
              "SELECT u.id, u.name, u.phone, u.email, u.password_hash FROM sessions s "
              "JOIN users u ON u.id = s.user_id WHERE s.token_digest = ? AND s.expires_at > ?",
              {token_digest, now});
  return ReadUser(s);
}

bool SqliteStore::DeleteSession(std::string_view token_digest) {
  const std::lock_guard writing(*writers_);
  Statement s(*cache_, "DELETE FROM sessions WHERE token_digest = ?", {token_digest});
  return s.Step() == SQLITE_DONE && s.Changes() > 0;
}

bool SqliteStore::PutResetCode(std::int64_t user_id, std::string_view code_digest,
                               std::int64_t expires_at) {
  const std::lock_guard writing(*writers_);
  return Statement(*cache_,
                   "INSERT INTO reset_codes(code_digest, user_id, expires_at, failures) "
                   "VALUES(?, ?, ?, 0) ON CONFLICT(user_id) DO UPDATE SET "
                   "code_digest = excluded.code_digest, expires_at = excluded.expires_at, "
                   "failures = 0",
                   {code_digest, user_id, expires_at})
             .Step() == SQLITE_DONE;
}

bool SqliteStore::ResetCodeTaken(std::string_view code_digest, std::int64_t now) {
  Statement s(*cache_, "SELECT 1 FROM reset_codes WHERE code_digest = ? AND expires_at > ?",
              {code_digest, now});
  return s.Step() == SQLITE_ROW;
}

std::optional<std::int64_t> SqliteStore::ResetCodeUser(std::string_view code_digest,
                                                       std::int64_t now) {
  Statement s(*cache_, "SELECT user_id FROM reset_codes WHERE code_digest = ? AND expires_at > ?",
              {code_digest, now});
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return s.Int(0);
}

AttemptPolicy::Outcome SqliteStore::TakeAttempt(std::string_view key, const AttemptPolicy& policy,
                                                std::int64_t now) {
  const std::lock_guard writing(*writers_);
  // The write lock is taken first, so a read and the write after it cannot interleave with
  // another connection's on the same file.
  Transaction transaction(db_);
  AttemptPolicy::State state;
  {
    Statement s(*cache_,
                "SELECT count, window_start, last, blocked_until FROM attempts WHERE key = ?",
                {key});
    if (s.Step() == SQLITE_ROW) state = {s.Int(0), s.Int(1), s.Int(2), s.Int(3)};
  }
  const AttemptPolicy::Outcome outcome = policy.Take(state, now);
  if (outcome.allowed)
    Statement(*cache_,
              "INSERT INTO attempts(key, count, window_start, last, blocked_until) "
              "VALUES(?, ?, ?, ?, ?) ON CONFLICT(key) DO UPDATE SET count = excluded.count, "
              "window_start = excluded.window_start, last = excluded.last, "
              "blocked_until = excluded.blocked_until",
              {key, state.count, state.window_start, state.last, state.blocked_until})
        .Step();
  transaction.Commit();
  return outcome;
}

void SqliteStore::ClearAttempts(std::string_view key) {
  const std::lock_guard writing(*writers_);
  Statement(*cache_, "DELETE FROM attempts WHERE key = ?", {key}).Step();
}

void SqliteStore::ReleaseAttempt(std::string_view key, const AttemptPolicy& policy,
                                 std::int64_t taken_at) {
  const std::lock_guard writing(*writers_);
  // The wait before the attempt had run out when it was allowed, so none is the state before.
  Statement(*cache_,
            "UPDATE attempts SET count = count - 1, blocked_until = CASE WHEN count - 1 < ? "
            "OR last = ? THEN 0 ELSE blocked_until END WHERE key = ? AND count > 0",
            {static_cast<std::int64_t>(policy.free), taken_at, key})
      .Step();
}

void SqliteStore::PurgeExpired(std::int64_t now) {
  const std::lock_guard writing(*writers_);
  Statement(*cache_, "DELETE FROM sessions WHERE expires_at <= ?", {now}).Step();
  Statement(*cache_, "DELETE FROM reset_codes WHERE expires_at <= ?", {now}).Step();
  // Counters nobody touched for a day are long past every window.
  Statement(*cache_, "DELETE FROM attempts WHERE last <= ? AND blocked_until <= ?",
            {now - 24 * 3600 * 1000, now})
      .Step();
}

std::string SqliteStore::SharedKey(const std::string& candidate) {
  const std::lock_guard writing(*writers_);
  Statement(*cache_,
            "INSERT INTO server_keys(name, value) VALUES('reset-code', ?) "
            "ON CONFLICT(name) DO NOTHING",
            {std::string_view(candidate)})
      .Step();
  Statement s(*cache_, "SELECT value FROM server_keys WHERE name = 'reset-code'", {});
  if (s.Step() != SQLITE_ROW) throw StoreError("the server key cannot be read");
  return s.Text(0);
}

}  // namespace backend
