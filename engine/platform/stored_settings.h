#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// The database handle types, declared here so that no caller sees the database's header.
struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The game's persistent key-value store of texts, 32-bit integers and 32-bit floats.
//
// A key holds one value of one kind; reading it as another kind gives the fallback. Every set and
// delete is on disk when it returns, so a crash or a kill loses nothing that was written. When the
// database cannot be opened the store logs an error and keeps working in memory, so the game runs
// on (without persistence); a corrupt file is moved aside with a ".corrupt" suffix, never reused or
// overwritten. Keys and values are outside input: they only ever reach the database as bound
// parameters. Values are never logged. A write of the value a key already holds writes nothing.
//
// Opening the file (a check and a few synced writes on a new one) may run on a worker thread
// while the caller goes on: the first operation then waits for it, so nothing changes for the
// callers but when the cost is paid. The store is used from one thread at a time.
class StoredSettings {
 public:
  enum class Opening { Now, InBackground };

  // An empty path gives a store that lives in memory only (tests, stand-ins).
  explicit StoredSettings(std::filesystem::path db_file, Opening opening = Opening::Now);
  ~StoredSettings();
  StoredSettings(const StoredSettings&) = delete;
  StoredSettings& operator=(const StoredSettings&) = delete;

  bool has_key(std::string_view key) const;
  std::string get_string(std::string_view key, std::string fallback = "") const;
  std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const;
  float get_float(std::string_view key, float fallback = 0) const;

  void set_string(std::string_view key, std::string_view value);
  void set_int(std::string_view key, std::int32_t value);
  void set_float(std::string_view key, float value);
  void delete_key(std::string_view key);
  void delete_all();

  // Every write is already durable; this folds the write-ahead log back into the main file so
  // that it does not grow without bound. Never loses data.
  void save();

  // False when the store fell back to memory (nothing written survives the run).
  bool is_persistent() const {
    wait_open();
    return persistent_;
  }
  // Whether the file is open, so that an operation would not wait for it.
  bool ready() const { return opened_.load(std::memory_order_acquire); }
  // The connection's journal mode ("wal") and synchronous level (2 is FULL), for diagnostics.
  std::string journal_mode() const;
  int synchronous_level() const;
  const std::filesystem::path& path() const { return path_; }

 private:
  enum class Kind : int { Text = 1, Integer = 2, Real = 3 };
  enum class OpenResult { Ok, Corrupt, Failed };

  // The file, the corrupt-file recovery or the in-memory fallback; on any thread.
  void open();
  // Joins a background opening and hands its log lines on; before every operation.
  void wait_open() const;
  void note(bool error, std::string line) const;
  OpenResult open_file();
  // `copy_readable_file`: also show what a file that cannot be written still holds.
  void open_memory(bool copy_readable_file);
  void copy_from_readonly_file();
  bool prepare_all();
  void close();
  void move_corrupt_file_aside();
  bool write(std::string_view key, Kind kind, sqlite3_stmt* bound_insert);
  // Steps the lookup for `key`; true (with the statement on its row) when the key holds a value,
  // of `kind` when one is given. The caller resets the statement.
  bool find(std::string_view key, std::optional<Kind> kind) const;
  void report(std::string_view what, std::string_view key = {}) const;

  std::filesystem::path path_;
  bool persistent_ = false;
  std::atomic<bool> opened_{false};
  mutable std::thread opener_;
  // Lines the worker could not log itself (the log belongs to the caller's thread).
  mutable std::vector<std::pair<bool, std::string>> worker_lines_;
  mutable bool on_worker_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* delete_all_ = nullptr;
};

}  // namespace engine
