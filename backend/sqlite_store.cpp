#include "backend/account_store.h"

#include <sqlite3.h>

#include <initializer_list>
#include <variant>

#include "engine/log/log.h"

namespace backend {
namespace {

using Param = std::variant<std::int64_t, std::string_view>;

// One prepared statement with its parameters bound, finalised on scope exit.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql, std::initializer_list<Param> params) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      engine::log::error(std::string("account-server: cannot prepare a statement: ") +
                         sqlite3_errmsg(db));
      stmt_ = nullptr;
      return;
    }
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
    if (stmt_) sqlite3_finalize(stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() {
    if (!stmt_) return SQLITE_ERROR;
    int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && rc != SQLITE_CONSTRAINT)
      engine::log::error(std::string("account-server: database error: ") + sqlite3_errmsg(db_));
    return rc;
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
  }
  int Changes() const { return sqlite3_changes(db_); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

constexpr const char* kSchema = R"sql(
PRAGMA journal_mode = WAL;
PRAGMA foreign_keys = ON;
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
)sql";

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

std::unique_ptr<AccountStore> AccountStore::Open(const std::filesystem::path& file,
                                                 std::string* error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    if (error) *error = std::string("cannot open the database: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  std::unique_ptr<AccountStore> store(new AccountStore(db));
  if (!store->Exec(kSchema)) {
    if (error) *error = std::string("cannot prepare the database: ") + sqlite3_errmsg(db);
    return nullptr;
  }
  return store;
}

AccountStore::AccountStore(sqlite3* db) : db_(db) {}
AccountStore::~AccountStore() {
  sqlite3_close(db_);
}

bool AccountStore::Exec(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

AccountStore::Write AccountStore::CreateUser(const StoredUser& user, std::int64_t now,
                                             std::int64_t& id) {
  Statement s(db_,
              "INSERT INTO users(name, phone, email, password_hash, created_at) "
              "VALUES(?, ?, ?, ?, ?)",
              {user.name, user.phone, user.email, user.password_hash, now});
  const int rc = s.Step();
  if (rc == SQLITE_CONSTRAINT) return Write::Conflict;
  if (rc != SQLITE_DONE) return Write::Failed;
  id = sqlite3_last_insert_rowid(db_);
  return Write::Ok;
}

std::optional<StoredUser> AccountStore::FindByEmail(std::string_view email) {
  Statement s(db_, "SELECT id, name, phone, email, password_hash FROM users WHERE email = ?",
              {email});
  return ReadUser(s);
}

std::optional<StoredUser> AccountStore::FindById(std::int64_t id) {
  Statement s(db_, "SELECT id, name, phone, email, password_hash FROM users WHERE id = ?", {id});
  return ReadUser(s);
}

AccountStore::Write AccountStore::UpdateUser(std::int64_t id, std::string_view name,
                                             std::string_view phone,
                                             const std::optional<std::string>& email) {
  const int rc =
      email ? Statement(db_, "UPDATE users SET name = ?, phone = ?, email = ? WHERE id = ?",
                        {name, phone, std::string_view(*email), id})
                  .Step()
            : Statement(db_, "UPDATE users SET name = ?, phone = ? WHERE id = ?", {name, phone, id})
                  .Step();
  if (rc == SQLITE_CONSTRAINT) return Write::Conflict;
  return rc == SQLITE_DONE ? Write::Ok : Write::Failed;
}

bool AccountStore::SetPassword(std::int64_t id, std::string_view hash) {
  return Statement(db_, "UPDATE users SET password_hash = ? WHERE id = ?", {hash, id}).Step() ==
         SQLITE_DONE;
}

bool AccountStore::AddSession(std::string_view token_digest, std::int64_t user_id,
                              std::int64_t expires_at) {
  return Statement(db_, "INSERT INTO sessions(token_digest, user_id, expires_at) VALUES(?, ?, ?)",
                   {token_digest, user_id, expires_at})
             .Step() == SQLITE_DONE;
}

std::optional<std::int64_t> AccountStore::SessionUser(std::string_view token_digest,
                                                      std::int64_t now) {
  Statement s(db_, "SELECT user_id FROM sessions WHERE token_digest = ? AND expires_at > ?",
              {token_digest, now});
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return s.Int(0);
}

bool AccountStore::DeleteSessions(std::int64_t user_id) {
  return Statement(db_, "DELETE FROM sessions WHERE user_id = ?", {user_id}).Step() == SQLITE_DONE;
}

bool AccountStore::PutResetCode(std::int64_t user_id, std::string_view code_digest,
                                std::int64_t expires_at) {
  return Statement(db_,
                   "INSERT INTO reset_codes(code_digest, user_id, expires_at, failures) "
                   "VALUES(?, ?, ?, 0) ON CONFLICT(user_id) DO UPDATE SET "
                   "code_digest = excluded.code_digest, expires_at = excluded.expires_at, "
                   "failures = 0",
                   {code_digest, user_id, expires_at})
             .Step() == SQLITE_DONE;
}

bool AccountStore::ResetCodeTaken(std::string_view code_digest, std::int64_t now) {
  Statement s(db_, "SELECT 1 FROM reset_codes WHERE code_digest = ? AND expires_at > ?",
              {code_digest, now});
  return s.Step() == SQLITE_ROW;
}

std::optional<std::int64_t> AccountStore::ResetCodeUser(std::string_view code_digest,
                                                        std::int64_t now) {
  Statement s(db_, "SELECT user_id FROM reset_codes WHERE code_digest = ? AND expires_at > ?",
              {code_digest, now});
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return s.Int(0);
}

bool AccountStore::DeleteResetCode(std::string_view code_digest) {
  return Statement(db_, "DELETE FROM reset_codes WHERE code_digest = ?", {code_digest}).Step() ==
         SQLITE_DONE;
}

void AccountStore::CountWrongCode(std::int64_t now, int max_failures) {
  Statement(db_, "UPDATE reset_codes SET failures = failures + 1 WHERE expires_at > ?", {now})
      .Step();
  Statement(db_, "DELETE FROM reset_codes WHERE failures >= ?",
            {static_cast<std::int64_t>(max_failures)})
      .Step();
}

void AccountStore::PurgeExpired(std::int64_t now) {
  Statement(db_, "DELETE FROM sessions WHERE expires_at <= ?", {now}).Step();
  Statement(db_, "DELETE FROM reset_codes WHERE expires_at <= ?", {now}).Step();
}

}  // namespace backend
