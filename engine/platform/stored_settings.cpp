/*
 * Keeps typed settings in an SQLite table, opened on the caller's thread or on a worker. Opening
 * tries the file, moves a corrupt one aside and tries once more, then falls back to a database in
 * memory. Getters and setters join the worker first, so they find the connection and its prepared
 * statements ready. They share one select statement: find leaves it on the row, and the caller
 * reads the columns and then resets it. Log lines from the worker are held until it is joined.
 */
#include "engine/platform/stored_settings.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/log/log.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/log_text.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The value column has no declared type, so SQLite keeps whatever type was bound. The kind column
// records which setter wrote the row.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
// Waiting this long for another process that holds the file beats failing a write outright.
constexpr int kBusyTimeoutMs = 1000;

bool is_corruption(int rc) {
  // Extended result codes carry the primary code in their low byte: 267 & 0xff is 11, which is
  // SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs a statement that returns at most one interesting text (a pragma's answer).
int single_text(sqlite3* db, const char* sql, std::string* answer) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  // A row and a finished statement without one both become SQLITE_OK, so callers compare with that
  // alone. Without a row, `answer` keeps its earlier text.
  if (rc == SQLITE_ROW) {
    if (answer != nullptr) {
      // The text belongs to the statement and must be copied before the finalize below.
      const auto* text = sqlite3_column_text(stmt, 0);
      *answer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call. The length
// is passed because a view need not end in NUL.
void bind_key(sqlite3_stmt* stmt, std::string_view key) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

fs::path with_suffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += std::string(suffix);
  return result;
}

// The path as the file part of an SQLite URI: everything but plain characters percent-encoded.
std::string uri_path(const fs::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  for (const char c : file.string()) {
    // The unsigned value keeps isalnum defined and the table indexes in range for bytes above 127.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      result += c;
    } else {
      // A space is 0x20, so it becomes "%20". A '?' left as it is would start the URI's query
      // part.
      result += '%';
      result += kHex[byte >> 4];
      result += kHex[byte & 15];
    }
  }
  return result;
}

}  // namespace

StoredSettings::StoredSettings(fs::path db_file, Opening opening) : path_(std::move(db_file)) {
  // A store without a path lives in memory and has no file to wait for, so it opens at once in
  // either mode.
  if (opening == Opening::Now || path_.empty()) {
    open();
    return;
  }
  // The folder is made here: it logs, and it is cheap; the database work goes to the worker.
  if (path_.has_parent_path()) DataDirectory::ensure_exists(path_.parent_path());
  // Must be set before the thread starts, since the worker reads it in note and open_file.
  on_worker_ = true;
  opener_ = std::thread([this] { open(); });
}

void StoredSettings::wait_open() const {
  // Not joinable means there was no worker or it was joined already, so later calls cost only this
  // test.
  if (!opener_.joinable()) return;
  // The join also makes everything the worker wrote visible to this thread, so the flag and the
  // held lines are touched only after it.
  opener_.join();
  on_worker_ = false;
  auto lines = std::move(worker_lines_);
  worker_lines_.clear();
  for (auto& [error, line] : lines) error ? log::error(line) : log::warning(line);
}

// Lines noted while the worker is opening are collected, and wait_open logs them in order on the
// thread that joins.
void StoredSettings::note(bool error, std::string line) const {
  if (on_worker_) {
    worker_lines_.emplace_back(error, std::move(line));
  } else if (error) {
    log::error(line);
  } else {
    log::warning(line);
  }
}

void StoredSettings::open() {
  if (path_.empty()) {
    open_memory(false);
    opened_.store(true, std::memory_order_release);
    return;
  }
  OpenResult result = open_file();
  // There is only one retry. A second corrupt result is treated like any unusable file, so this
  // cannot loop.
  if (result == OpenResult::Corrupt) {
    note(true, "StoredSettings: " + path_.string() + " is corrupt; starting a new store");
    // The connection is released before its files are renamed, and db_ is free for the next
    // attempt.
    close();
    move_corrupt_file_aside();
    result = open_file();
  }
  if (result != OpenResult::Ok) {
    close();
    note(true, "StoredSettings: cannot use " + path_.string() +
                   "; settings are kept in memory for this run and will not be saved");
    // The file's values are copied only after a plain failure; a store that is still corrupt gives
    // an empty one.
    open_memory(result == OpenResult::Failed);
  } else {
    persistent_ = true;
  }
  // The release order publishes the connection and statements to a thread that sees the flag
  // through an acquire load.
  opened_.store(true, std::memory_order_release);
}

StoredSettings::~StoredSettings() {
  // The worker uses this object's members, and destroying a joinable std::thread would end the
  // program.
  wait_open();
  close();
}

StoredSettings::OpenResult StoredSettings::open_file() {
  // On the worker the folder was made (or found unusable, and said so) before it started.
  if (!on_worker_ && path_.has_parent_path() &&
      !DataDirectory::ensure_exists(path_.parent_path())) {
    return OpenResult::Failed;
  }
  // NOMUTEX leaves out SQLite's lock on the connection, so only one thread may use it at a time.
  // The join in wait_open hands it over from the worker.
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // A failed open can still leave a handle in db_; open() releases it through close().
  if (rc != SQLITE_OK) {
    note(true, "StoredSettings: cannot open " + path_.string() + ": " + sqlite3_errstr(rc));
    return is_corruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // The check comes before anything that writes, so a damaged file is moved aside untouched.
  std::string answer;
  rc = single_text(db_, "PRAGMA quick_check", &answer);
  if (rc != SQLITE_OK || answer != "ok") {
    // A check that ran but did not answer "ok" means damage. An error counts as damage only when
    // its code says so; a busy file, for example, is a plain failure and is not moved.
    if (rc == SQLITE_OK || is_corruption(rc)) return OpenResult::Corrupt;
    report("cannot read " + path_.string());
    return OpenResult::Failed;
  }
  // SQLite may fall back to read-only access although writing was asked for. Reporting failure
  // here leads open() to the copy in memory.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    note(true, "StoredSettings: " + path_.string() + " is read-only");
    return OpenResult::Failed;
  }
  rc = single_text(db_, "PRAGMA journal_mode=WAL", &answer);
  if (rc != SQLITE_OK) {
    report("cannot set the journal mode of " + path_.string());
    return is_corruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
  }
  if (answer != "wal") {
    // Still durable with a rollback journal and full syncs, only slower.
    note(false, "StoredSettings: " + path_.string() + " keeps journal mode '" + answer +
                    "' (no write-ahead log on this file system)");
  }
  // With the write-ahead log, FULL syncs the log at each commit, so a stored setting survives a
  // power loss. The table must exist before prepare_all compiles statements that name it.
  rc = single_text(db_, "PRAGMA synchronous=FULL", nullptr);
  if (rc == SQLITE_OK) rc = single_text(db_, kCreateTable, nullptr);
  if (rc != SQLITE_OK) {
    report("cannot prepare " + path_.string());
    return is_corruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
  }
  return prepare_all() ? OpenResult::Ok : OpenResult::Failed;
}

void StoredSettings::open_memory(bool copy_readable_file) {
  // This turns save() into a no-op.
  persistent_ = false;
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    note(true, "StoredSettings: cannot create an in-memory store; settings read as defaults");
    // With the statements left null, getters return their fallbacks and setters do nothing.
    close();
    return;
  }
  std::error_code ec;
  // The copy comes before the table is created because a backup replaces the whole target
  // database. The statement below then adds the table only if the source had none.
  if (copy_readable_file && fs::is_regular_file(path_, ec)) copy_from_readonly_file();
  if (single_text(db_, kCreateTable, nullptr) != SQLITE_OK || !prepare_all()) {
    report("cannot set up the in-memory store");
    close();
  }
}

void StoredSettings::copy_from_readonly_file() {
  // A file that cannot be written (read-only disk or directory) still holds the player's
  // progress: show it for this run rather than pretending it is gone. A plain read-only open
  // needs the log's index file; where that cannot be made, read the main file as it stands.
  for (const bool immutable : {false, true}) {
    // The plain open is tried first because an immutable one ignores the write-ahead log and can
    // miss recent values. The second name looks like "file:/a%20b/settings.db?immutable=1".
    const std::string name =
        immutable ? "file:" + uri_path(path_) + "?immutable=1" : path_.string();
    sqlite3* source = nullptr;
    bool copied = false;
    if (sqlite3_open_v2(name.c_str(), &source,
                        SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0),
                        nullptr) == SQLITE_OK) {
      sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source, "main");
      if (backup != nullptr) {
        // A page count of -1 copies everything in one step, and only SQLITE_DONE means the copy is
        // complete.
        const int rc = sqlite3_backup_step(backup, -1);
        // The finish call stands first so that it runs, and frees the backup, whatever the step
        // returned.
        copied = sqlite3_backup_finish(backup) == SQLITE_OK && rc == SQLITE_DONE;
      }
    }
    // A handle may exist even when the open failed, so it is closed on both paths.
    sqlite3_close_v2(source);
    if (copied) {
      note(false, "StoredSettings: showing the values of " + path_.string() +
                      " for this run; changes will not be saved");
      return;
    }
  }
}

bool StoredSettings::prepare_all() {
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {"SELECT kind, value FROM settings WHERE key = ?1", &select_},
      {"INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)", &insert_},
      {"DELETE FROM settings WHERE key = ?1", &delete_},
      {"DELETE FROM settings", &delete_all_},
  };
  for (const auto& [sql, stmt] : statements) {
    // The persistent flag tells SQLite that these statements are kept for long use. After a
    // failure, those already prepared stay until the caller's path reaches close().
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      report("cannot prepare a statement");
      return false;
    }
  }
  return true;
}

void StoredSettings::close() {
  // Statements go before their connection. Finalizing null does nothing, and clearing the pointers
  // lets close() run again, as it does in the destructor after a failed attempt.
  for (sqlite3_stmt** stmt : {&select_, &insert_, &delete_, &delete_all_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void StoredSettings::move_corrupt_file_aside() {
  fs::path target = with_suffix(path_, ".corrupt");
  std::error_code ec;
  // An earlier corrupt copy is evidence too; number the new one rather than replace it.
  for (int n = 1; fs::exists(target, ec) || fs::exists(with_suffix(target, "-wal"), ec); ++n) {
    // With "settings.db.corrupt" taken, the next name is "settings.db.corrupt.1". A leftover
    // "-wal" file also blocks a name, because SQLite would pair that log with the database placed
    // there.
    target = with_suffix(path_, ".corrupt." + std::to_string(n));
  }
  // The companions keep matching names, such as "settings.db.corrupt-wal", so the kept copy stays
  // with its log and the new store does not pick up the old one. The main file goes first: if it
  // cannot be moved, nothing has been.
  for (std::string_view companion : {"", "-wal", "-shm", "-journal"}) {
    const fs::path from = with_suffix(path_, companion);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, with_suffix(target, companion), ec);
    if (ec) {
      note(true, "StoredSettings: cannot move " + from.string() + " aside: " + ec.message());
      return;
    }
  }
  note(false, "StoredSettings: the corrupt store was kept as " + target.string());
}

// Steps select_ to the row of `key` and leaves it there, even when the kind differs, so the caller
// must reset it whatever the answer. Without a kind, any row counts. A text read through get_int
// is not found here and gives the fallback.
bool StoredSettings::find(std::string_view key, std::optional<Kind> kind) const {
  wait_open();
  if (select_ == nullptr) return false;
  bind_key(select_, key);
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    return !kind || sqlite3_column_int(select_, 0) == static_cast<int>(*kind);
  }
  if (rc != SQLITE_DONE) report("cannot read", key);
  return false;
}

bool StoredSettings::has_key(std::string_view key) const {
  const bool found = find(key, std::nullopt);
  // Until the reset, the statement holds its read open and cannot take a new key.
  if (select_ != nullptr) sqlite3_reset(select_);
  return found;
}

std::string StoredSettings::get_string(std::string_view key, std::string fallback) const {
  std::string result = std::move(fallback);
  if (find(key, Kind::Text)) {
    // The blob call returns the bytes unconverted, and the byte count keeps embedded NULs. An
    // empty value can come back as a null pointer, hence the tests below.
    const auto* text = static_cast<const char*>(sqlite3_column_blob(select_, 1));
    const int size = sqlite3_column_bytes(select_, 1);
    result.assign(text != nullptr ? text : "",
                  text != nullptr ? static_cast<std::size_t>(size) : 0);
  }
  if (select_ != nullptr) sqlite3_reset(select_);
  return result;
}

std::int32_t StoredSettings::get_int(std::string_view key, std::int32_t fallback) const {
  std::int32_t result = fallback;
  if (find(key, Kind::Integer)) {
    const sqlite3_int64 value = sqlite3_column_int64(select_, 1);
    // The type test keeps SQLite from quietly converting another type to a number. A stored
    // 3000000000 exceeds 2147483647, so it gives the fallback and a warning instead of a wrapped
    // value.
    if (sqlite3_column_type(select_, 1) == SQLITE_INTEGER &&
        value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
      result = static_cast<std::int32_t>(value);
    } else {
      note(false,
           "StoredSettings: '" + log_text(key) + "' holds no 32-bit integer; using the default");
    }
  }
  if (select_ != nullptr) sqlite3_reset(select_);
  return result;
}

float StoredSettings::get_float(std::string_view key, float fallback) const {
  float result = fallback;
  if (find(key, Kind::Real)) {
    // The database has no NaN: it stores one as NULL, so NULL reads back as what was written.
    result = sqlite3_column_type(select_, 1) == SQLITE_NULL
                 ? std::numeric_limits<float>::quiet_NaN()
                 : static_cast<float>(sqlite3_column_double(select_, 1));
  }
  if (select_ != nullptr) sqlite3_reset(select_);
  return result;
}

void StoredSettings::set_string(std::string_view key, std::string_view value) {
  wait_open();
  if (insert_ == nullptr) return;
  bool same = false;
  // A row of another kind is never the same, so it gets replaced. Differing lengths settle the
  // comparison without reading the bytes.
  if (find(key, Kind::Text) && sqlite3_column_bytes(select_, 1) == static_cast<int>(value.size())) {
    const auto* stored = static_cast<const char*>(sqlite3_column_blob(select_, 1));
    same = value.empty() || (stored != nullptr && std::string_view(stored, value.size()) == value);
  }
  // Ends the read before the insert. select_ is not null here because prepare_all fills it before
  // insert_.
  sqlite3_reset(select_);
  if (same) return;  // already stored: a synced write would change nothing
  sqlite3_bind_text(insert_, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  write(key, Kind::Text, insert_);
}

void StoredSettings::set_int(std::string_view key, std::int32_t value) {
  wait_open();
  if (insert_ == nullptr) return;
  // An equal value skips the write and its sync, as in set_string.
  const bool same = find(key, Kind::Integer) && sqlite3_column_type(select_, 1) == SQLITE_INTEGER &&
                    sqlite3_column_int64(select_, 1) == value;
  sqlite3_reset(select_);
  if (same) return;
  sqlite3_bind_int64(insert_, 3, value);
  write(key, Kind::Integer, insert_);
}

void StoredSettings::set_float(std::string_view key, float value) {
  wait_open();
  if (insert_ == nullptr) return;
  bool same = false;
  if (find(key, Kind::Real)) {
    // NaN differs even from itself, so a stored NULL is matched with isnan. Other floats widen to
    // double exactly, so 0.1f compares equal to its own stored value.
    same = sqlite3_column_type(select_, 1) == SQLITE_NULL
               ? std::isnan(value)
               : !std::isnan(value) && sqlite3_column_type(select_, 1) == SQLITE_FLOAT &&
                     sqlite3_column_double(select_, 1) == static_cast<double>(value);
  }
  sqlite3_reset(select_);
  if (same) return;
  if (std::isnan(value)) {
    sqlite3_bind_null(insert_, 3);
  } else {
    sqlite3_bind_double(insert_, 3, static_cast<double>(value));
  }
  write(key, Kind::Real, insert_);
}

// Callers bind the value as parameter 3 and this adds the key and kind. No transaction is opened
// around the step, so each write commits by itself. The bindings are cleared afterwards, which
// drops the copied value and leaves the statement ready for the next setter.
bool StoredSettings::write(std::string_view key, Kind kind, sqlite3_stmt* bound_insert) {
  bind_key(bound_insert, key);
  sqlite3_bind_int(bound_insert, 2, static_cast<int>(kind));
  const int rc = sqlite3_step(bound_insert);
  sqlite3_reset(bound_insert);
  sqlite3_clear_bindings(bound_insert);
  if (rc != SQLITE_DONE) {
    report("cannot store", key);
    return false;
  }
  return true;
}

void StoredSettings::delete_key(std::string_view key) {
  wait_open();
  if (delete_ == nullptr) return;
  bind_key(delete_, key);
  const int rc = sqlite3_step(delete_);
  sqlite3_reset(delete_);
  sqlite3_clear_bindings(delete_);
  // Deleting an absent key also ends in SQLITE_DONE and is no error.
  if (rc != SQLITE_DONE) report("cannot delete", key);
}

void StoredSettings::delete_all() {
  wait_open();
  if (delete_all_ == nullptr) return;
  const int rc = sqlite3_step(delete_all_);
  sqlite3_reset(delete_all_);
  if (rc != SQLITE_DONE) report("cannot delete every setting");
}

void StoredSettings::save() {
  wait_open();
  if (!persistent_ || db_ == nullptr) return;
  // Passive: never waits for readers and never touches what is already committed.
  const int rc =
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // Busy is no fault: the log stays valid and a later checkpoint can fold it. The mask covers the
  // extended forms, as 261 & 0xff is 5, SQLITE_BUSY.
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) report("cannot fold the write-ahead log");
}

// Asks the live connection, so it shows the mode really in force; empty when there is no
// connection or the question fails.
std::string StoredSettings::journal_mode() const {
  wait_open();
  std::string answer;
  if (db_ == nullptr || single_text(db_, "PRAGMA journal_mode", &answer) != SQLITE_OK) return {};
  return answer;
}

int StoredSettings::synchronous_level() const {
  wait_open();
  std::string answer;
  if (db_ == nullptr || single_text(db_, "PRAGMA synchronous", &answer) != SQLITE_OK) return -1;
  // SQLite answers with a number, 2 for FULL; -1 stands for no answer.
  return answer.empty() ? -1 : std::atoi(answer.c_str());
}

// Adds the connection's latest error message, so call it before close() or another SQLite call
// replaces that message. The line names the key but not its value.
void StoredSettings::report(std::string_view what, std::string_view key) const {
  std::string line = "StoredSettings: ";
  line += what;
  if (!key.empty()) line += " '" + log_text(key) + "'";
  if (db_ != nullptr) {
    line += ": ";
    line += sqlite3_errmsg(db_);
  }
  note(true, std::move(line));
}

}  // namespace engine
