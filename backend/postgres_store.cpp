/*
 * Stores accounts, sessions, reset codes, attempt counts and the shared server key in PostgreSQL
 * over a single libpq connection. `Open` connects and migrates the schema before it hands out a
 * store. The public methods then go through `Run`, which gets a live connection from `Connection`,
 * prepares a parameterised statement once, and turns failures into StoreError. `InTransaction`
 * groups statements that must succeed or fail together. `conn_` and `prepared_` belong together,
 * because prepared names exist only within one database session. Calls on one store must not
 * overlap, since they share that connection and its open transaction.
 */
#include "backend/postgres_store.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <iterator>
#include <vector>

#include "backend/shared_migrations.h"
#include "backend/store_error.h"
#include "engine/log/log.h"

namespace backend {
namespace {

// The same schema versions as the SQLite file, in PostgreSQL's words. Applied at start under an
// advisory lock, so instances starting together migrate once.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE users (
  id BIGSERIAL PRIMARY KEY,
  name TEXT NOT NULL,
  phone TEXT NOT NULL,
  email TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  created_at BIGINT NOT NULL
);
CREATE UNIQUE INDEX users_email ON users (lower(email));
CREATE TABLE sessions (
  token_digest TEXT PRIMARY KEY,
  user_id BIGINT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  expires_at BIGINT NOT NULL
);
CREATE INDEX sessions_user ON sessions(user_id);
CREATE TABLE reset_codes (
  code_digest TEXT PRIMARY KEY,
  user_id BIGINT NOT NULL UNIQUE REFERENCES users(id) ON DELETE CASCADE,
  expires_at BIGINT NOT NULL,
  failures INTEGER NOT NULL DEFAULT 0
);
)sql",
    SharedMigrations::kAttempts,
    SharedMigrations::kServerKeys,
};

// The SQLSTATE by which `Run` tells a duplicate key from every other database error.
constexpr const char* kUniqueViolation = "23505";

// libpq's message, without the newline it ends with.
std::string MessageOf(pg_conn* conn) {
  // Copied out at once: the buffer belongs to the connection and goes with it, so `Open` must call
  // this before PQfinish.
  std::string text = PQerrorMessage(conn);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Numbers travel as text, like every parameter of `Run`. A temporary made in the argument list
// lives until that call returns, so the string_view onto it stays valid.
std::string Num(std::int64_t value) {
  return std::to_string(value);
}

}  // namespace

// Sole owner of a PGresult, so it is freed on every way out of a method, a throw included. It may
// hold null, which PQclear accepts and `Rows` and `Affected` read as zero.
class PostgresStore::Result {
 public:
  explicit Result(PGresult* result) : result_(result) {}
  ~Result() { PQclear(result_); }
  // The source is emptied so that the result is cleared only once.
  Result(Result&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;

  int Rows() const { return result_ ? PQntuples(result_) : 0; }
  // Needs an existing row, so callers check `Rows` first or run a query that always yields one. An
  // SQL NULL would read as 0, since libpq gives an empty string for it.
  std::int64_t Int(int row, int column) const {
    return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10);
  }
  std::string Text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column),
                       static_cast<std::size_t>(PQgetlength(result_, row, column)));
  }
  int Affected() const {
    // libpq gives an empty string for a command that affects no rows by its nature, such as CREATE
    // TABLE; that counts as 0.
    const char* n = result_ ? PQcmdTuples(result_) : "";
    return *n ? std::atoi(n) : 0;
  }

 private:
  PGresult* result_;
};

std::unique_ptr<PostgresStore> PostgresStore::Open(const std::string& conninfo,
                                                   std::string* error) {
  PGconn* conn = PQconnectdb(conninfo.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    // A failed connection still returns an object that holds the message and has to be finished.
    if (error) *error = std::string("cannot reach the database: ") + MessageOf(conn);
    PQfinish(conn);
    return nullptr;
  }
  // Notices ("already exists, skipping") are not for the server's log.
  PQsetNoticeProcessor(
      conn, [](void*, const char*) {}, nullptr);
  // The store owns the connection from here on, so a failed migration closes it through the
  // destructor.
  std::unique_ptr<PostgresStore> store(new PostgresStore(conn, conninfo));
  if (!store->Migrate(error)) return nullptr;
  return store;
}

PostgresStore::PostgresStore(pg_conn* conn, std::string conninfo)
    : conn_(conn), conninfo_(std::move(conninfo)) {}

PostgresStore::~PostgresStore() {
  PQfinish(conn_);
}

// PQstatus only reports what libpq already knows and sends nothing. A connection that drops while
// idle is therefore noticed by the next statement, which throws, and the call after that one
// reconnects here.
pg_conn* PostgresStore::Connection() {
  if (PQstatus(conn_) != CONNECTION_OK) {
    // Must happen before any further statement, or `Prepared` would return names the new session
    // has never heard of.
    prepared_.clear();  // they went with the session
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK)
      throw StoreError(std::string("the database cannot be reached: ") + MessageOf(conn_));
    engine::log::info("account-server: connected to the database again");
  }
  return conn_;
}

PostgresStore::Result PostgresStore::Run(const char* sql,
                                         std::initializer_list<std::string_view> params,
                                         bool* conflict) {
  // libpq reads a text parameter up to its NUL, which a string_view need not have, so each one is
  // copied. `values` is complete before the loop takes pointers into it; growing it afterwards
  // could leave them dangling.
  std::vector<std::string> values(params.begin(), params.end());
  std::vector<const char*> pointers;
  std::vector<int> lengths, formats;
  for (const std::string& v : values) {
    pointers.push_back(v.c_str());
    lengths.push_back(static_cast<int>(v.size()));
    // Format 0 means text, for which libpq ignores the length.
    formats.push_back(0);
  }
  PGconn* conn = Connection();
  const int count = static_cast<int>(values.size());
  PGresult* raw = nullptr;
  // Statements without parameters, BEGIN and COMMIT among them, are sent directly and never enter
  // `prepared_`.
  if (count == 0) {
    raw = PQexecParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
  } else {
    raw = PQexecPrepared(conn, Prepared(conn, sql, count).c_str(), count, pointers.data(),
                         lengths.data(), formats.data(), 0);
  }
  // Takes ownership before the status is looked at, so the throw below cannot leak it.
  Result result(raw);
  // libpq returns null when it could not send the command or ran out of memory; that counts as a
  // failure.
  const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
  const char* state = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
  // Only a caller that passes `conflict` gets a duplicate reported this way; for the others it
  // throws like any error. Inside a transaction the failed statement has also aborted that
  // transaction, which the caller must deal with.
  if (conflict && state && std::string_view(state) == kUniqueViolation) {
    *conflict = true;
    return result;
  }
  throw StoreError(std::string("database error: ") + MessageOf(conn));
}

// The lookup compares addresses, not text, so `sql` must be a string literal. A query built at run
// time could land on an address used before and run the wrong statement.
const std::string& PostgresStore::Prepared(pg_conn* conn, const char* sql, int params) {
  auto it = prepared_.find(sql);
  if (it != prepared_.end()) return it->second;
  // Names run s0, s1, s2 and so on. Entries are only added until `Connection` clears them all, so
  // the size is a number not yet used in this session.
  std::string name = "s" + std::to_string(prepared_.size());
  // Null parameter types let the server infer them from the query, which is how text from `Num`
  // reaches BIGINT columns.
  PGresult* raw = PQprepare(conn, name.c_str(), sql, params, nullptr);
  const bool ok = raw && PQresultStatus(raw) == PGRES_COMMAND_OK;
  PQclear(raw);
  if (!ok) throw StoreError(std::string("cannot prepare a statement: ") + MessageOf(conn));
  // Stored only after success, so a failed statement is prepared afresh next time. References into
  // an unordered_map survive later insertions.
  return prepared_.emplace(sql, std::move(name)).first->second;
}

// Stands above its callers because its return type is deduced from the body, which the compiler
// must have seen before the first call.
template <class Body>
auto PostgresStore::InTransaction(Body&& body) {
  Run("BEGIN", {});
  try {
    // The value goes back only after COMMIT has succeeded; a failed commit throws instead.
    auto value = body();
    Run("COMMIT", {});
    return value;
  } catch (const StoreError&) {
    // Sent with PQexec rather than `Run`, so that a failing rollback cannot replace the original
    // error or open a new connection. If the connection is lost, the server drops the transaction
    // by itself.
    if (PQstatus(conn_) == CONNECTION_OK) {
      PGresult* rollback = PQexec(conn_, "ROLLBACK");
      PQclear(rollback);
    }
    throw;
  }
}

// Runs every pending step in one transaction, so a failing step also undoes the ones before it and
// the version rows. Failure is reported through `error` and false, not thrown.
bool PostgresStore::Migrate(std::string* error) {
  try {
    InTransaction([&] {
      // One instance migrates at a time; the others wait here, then find nothing left to do.
      Run("SELECT pg_advisory_xact_lock(727001)", {});
      Run("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
          "applied_at BIGINT NOT NULL)",
          {});
      // An empty table gives version 0, meaning that no step has been applied.
      Result current = Run("SELECT coalesce(max(version), 0) FROM schema_migrations", {});
      int version = static_cast<int>(current.Int(0, 0));
      const int latest = static_cast<int>(std::size(kMigrations));
      if (version > latest)
        throw StoreError("the database has schema version " + std::to_string(version) +
                         ", newer than this server knows (" + std::to_string(latest) + ")");
      // The version doubles as the index of the next step: a database at version 1 runs
      // kMigrations[1] and kMigrations[2], recorded as versions 2 and 3. Steps may therefore only
      // be appended, never reordered or removed.
      for (; version < latest; ++version) {
        // PQexec, because a step holds several statements and the calls `Run` uses accept just
        // one. It stops at the first error and returns that result.
        PGresult* step = PQexec(Connection(), kMigrations[version]);
        const bool ok = PQresultStatus(step) == PGRES_COMMAND_OK;
        PQclear(step);
        if (!ok)
          throw StoreError("cannot migrate the database to version " + std::to_string(version + 1) +
                           ": " + MessageOf(conn_));
        Run("INSERT INTO schema_migrations(version, applied_at) VALUES($1, "
            "(extract(epoch from now()) * 1000)::bigint)",
            {Num(version + 1)});
      }
      // `InTransaction` keeps the body's result in a variable, so the body has to return
      // something.
      return true;
    });
  } catch (const StoreError& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

AccountStore::Write PostgresStore::CreateUser(const StoredUser& user, std::int64_t now,
                                              std::int64_t& id) {
  bool conflict = false;
  Result r =
      Run("INSERT INTO users(name, phone, email, password_hash, created_at) "
          "VALUES($1, $2, $3, $4, $5) RETURNING id",
          {user.name, user.phone, user.email, user.password_hash, Num(now)}, &conflict);
  if (conflict) return Write::Conflict;
  if (r.Rows() != 1) return Write::Failed;
  id = r.Int(0, 0);
  return Write::Ok;
}

// Uses the same lower(email) expression as the unique index, so the index serves the lookup and at
// most one row can match.
std::optional<StoredUser> PostgresStore::FindByEmail(std::string_view email) {
  Result r =
      Run("SELECT id, name, phone, email, password_hash FROM users WHERE lower(email) = lower($1)",
          {email});
  if (r.Rows() != 1) return std::nullopt;
  // The column order of the SELECT must follow the field order of StoredUser; the other lookups
  // rely on the same order.
  return StoredUser{r.Int(0, 0), r.Text(0, 1), r.Text(0, 2), r.Text(0, 3), r.Text(0, 4)};
}

std::optional<StoredUser> PostgresStore::FindById(std::int64_t id) {
  Result r =
      Run("SELECT id, name, phone, email, password_hash FROM users WHERE id = $1", {Num(id)});
  if (r.Rows() != 1) return std::nullopt;
  return StoredUser{r.Int(0, 0), r.Text(0, 1), r.Text(0, 2), r.Text(0, 3), r.Text(0, 4)};
}

// A new e-mail address also deletes the user's reset code in the same transaction, so a code
// issued before the change stops working. Without an address, one statement does it all and needs
// no transaction.
AccountStore::Write PostgresStore::UpdateUser(std::int64_t id, std::string_view name,
                                              std::string_view phone,
                                              const std::optional<std::string>& email) {
  if (!email) {
    Run("UPDATE users SET name = $1, phone = $2 WHERE id = $3", {name, phone, Num(id)});
    return Write::Ok;
  }
  return InTransaction([&] {
    bool conflict = false;
    Run("UPDATE users SET name = $1, phone = $2, email = $3 WHERE id = $4",
        {name, phone, *email, Num(id)}, &conflict);
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back.
    if (conflict) {
      Run("ROLLBACK", {});
      Run("BEGIN", {});  // the commit that follows then ends an empty transaction
      return Write::Conflict;
    }
    Run("DELETE FROM reset_codes WHERE user_id = $1", {Num(id)});
    return Write::Ok;
  });
}

// The new hash, the used code's removal and the end of all the user's sessions take effect
// together. If one fails, StoreError is thrown and the old password, code and sessions stay.
bool PostgresStore::ResetPassword(std::int64_t id, std::string_view hash,
                                  std::string_view code_digest) {
  return InTransaction([&] {
    Run("UPDATE users SET password_hash = $1 WHERE id = $2", {hash, Num(id)});
    Run("DELETE FROM reset_codes WHERE code_digest = $1", {code_digest});
    Run("DELETE FROM sessions WHERE user_id = $1", {Num(id)});
    return true;
  });
}

// A digest already stored or an unknown user throws, since no `conflict` is passed; the method
// never returns false.
bool PostgresStore::AddSession(std::string_view token_digest, std::int64_t user_id,
                               std::int64_t expires_at) {
  Run("INSERT INTO sessions(token_digest, user_id, expires_at) VALUES($1, $2, $3)",
      {token_digest, Num(user_id), Num(expires_at)});
  return true;
}

// A session ends at the very moment of `expires_at`: one expiring at 1000 is found at 999 but not
// at 1000. `PurgeExpired` uses the same boundary.
std::optional<StoredUser> PostgresStore::SessionOwner(std::string_view token_digest,
                                                      std::int64_t now) {
  Result r =
      Run("SELECT u.id, u.name, u.phone, u.email, u.password_hash FROM sessions s "
          "JOIN users u ON u.id = s.user_id WHERE s.token_digest = $1 AND s.expires_at > $2",
          {token_digest, Num(now)});
  if (r.Rows() != 1) return std::nullopt;
  return StoredUser{r.Int(0, 0), r.Text(0, 1), r.Text(0, 2), r.Text(0, 3), r.Text(0, 4)};
}

// False means that no such session was stored.
bool PostgresStore::DeleteSession(std::string_view token_digest) {
  return Run("DELETE FROM sessions WHERE token_digest = $1", {token_digest}).Affected() > 0;
}

// `user_id` is unique in the table, so a user has one code at most: a new one replaces the old and
// starts with zero failures.
bool PostgresStore::PutResetCode(std::int64_t user_id, std::string_view code_digest,
                                 std::int64_t expires_at) {
  Run("INSERT INTO reset_codes(code_digest, user_id, expires_at, failures) "
      "VALUES($1, $2, $3, 0) ON CONFLICT(user_id) DO UPDATE SET "
      "code_digest = excluded.code_digest, expires_at = excluded.expires_at, failures = 0",
      {code_digest, Num(user_id), Num(expires_at)});
  return true;
}

bool PostgresStore::ResetCodeTaken(std::string_view code_digest, std::int64_t now) {
  return ResetCodeUser(code_digest, now).has_value();
}

std::optional<std::int64_t> PostgresStore::ResetCodeUser(std::string_view code_digest,
                                                         std::int64_t now) {
  Result r = Run("SELECT user_id FROM reset_codes WHERE code_digest = $1 AND expires_at > $2",
                 {code_digest, Num(now)});
  if (r.Rows() != 1) return std::nullopt;
  return r.Int(0, 0);
}

AttemptPolicy::Outcome PostgresStore::TakeAttempt(std::string_view key, const AttemptPolicy& policy,
                                                  std::int64_t now) {
  return InTransaction([&] {
    // The row is made if missing, then locked: attempts at once, from any instance, queue here.
    Run("INSERT INTO attempts(key, count, window_start, last, blocked_until) "
        "VALUES($1, 0, 0, 0, 0) ON CONFLICT(key) DO NOTHING",
        {key});
    // FOR UPDATE holds the row until the transaction ends, making the read, the policy's decision
    // and the write a single step for other instances.
    Result r = Run(
        "SELECT count, window_start, last, blocked_until FROM attempts WHERE key = $1 FOR UPDATE",
        {key});
    AttemptPolicy::State state;
    if (r.Rows() == 1) state = {r.Int(0, 0), r.Int(0, 1), r.Int(0, 2), r.Int(0, 3)};
    const AttemptPolicy::Outcome outcome = policy.Take(state, now);
    // A refused attempt leaves the row as it was, so asking again while blocked does not prolong
    // the wait.
    if (outcome.allowed)
      Run("UPDATE attempts SET count = $2, window_start = $3, last = $4, blocked_until = $5 "
          "WHERE key = $1",
          {key, Num(state.count), Num(state.window_start), Num(state.last),
           Num(state.blocked_until)});
    return outcome;
  });
}

void PostgresStore::ClearAttempts(std::string_view key) {
  Run("DELETE FROM attempts WHERE key = $1", {key});
}

// The CASE sees the old row, so `count - 1` is the new count. With `free` at 3, going from 3 to 2
// lifts the block; going from 6 to 5 lifts it only if `last` is still this attempt's time, so a
// later attempt keeps its own block. A missing row or a zero count is left alone.
void PostgresStore::ReleaseAttempt(std::string_view key, const AttemptPolicy& policy,
                                   std::int64_t taken_at) {
  // The wait before the attempt had run out when it was allowed, so none is the state before.
  Run("UPDATE attempts SET count = count - 1, blocked_until = CASE WHEN count - 1 < $2 "
      "OR last = $3 THEN 0 ELSE blocked_until END WHERE key = $1 AND count > 0",
      {key, Num(policy.free), Num(taken_at)});
}

void PostgresStore::PurgeExpired(std::int64_t now) {
  Run("DELETE FROM sessions WHERE expires_at <= $1", {Num(now)});
  Run("DELETE FROM reset_codes WHERE expires_at <= $1", {Num(now)});
  // Times are in milliseconds, so this is one day: a counter goes 24 hours after its last attempt,
  // but not while its block still runs.
  Run("DELETE FROM attempts WHERE last <= $1 AND blocked_until <= $2",
      {Num(now - 24 * 3600 * 1000), Num(now)});
}

// The first candidate stored wins. If one instance offers K1 and another then offers K2, both get
// K1, which is why the value is read back instead of returning `candidate`.
std::string PostgresStore::SharedKey(const std::string& candidate) {
  Run("INSERT INTO server_keys(name, value) VALUES('reset-code', $1) ON CONFLICT(name) DO NOTHING",
      {candidate});
  Result r = Run("SELECT value FROM server_keys WHERE name = 'reset-code'", {});
  if (r.Rows() != 1) throw StoreError("the server key cannot be read");
  return r.Text(0, 0);
}

}  // namespace backend
