// Settings write cost against a bare SQLite write of the same row, and a kill-and-reopen soak.
//
//   bench_settings [--rounds R] [--writes W]   write cost (R alternating blocks of W writes)
//   bench_settings --soak N [--seed S]         N kill-and-reopen runs

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/support/bench_line.h"
#include "engine/platform/stored_settings.h"
#include "tests/engine/platform/settings_crash_probe.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The same file set-up and statement the store uses, with nothing around them.
class RawSqlite {
 public:
  // No call here is checked on its own: if the open or the table creation fails, the prepare fails
  // too and leaves `insert_` null, which ok() reports.
  explicit RawSqlite(const fs::path& file) {
    sqlite3_open_v2(file.c_str(), &db_,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // In WAL mode, FULL syncs the log at every commit, so each write pays for the disk and not
    // just for SQLite's own work.
    sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_,
                 "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                 "NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v3(db_,
                       "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                       SQLITE_PREPARE_PERSISTENT, &insert_, nullptr);
  }
  ~RawSqlite() {
    // The statement goes before its connection, since close_v2 would otherwise keep the connection
    // alive until the last statement is finalized. Both calls accept null, so a failed constructor
    // needs no special case.
    sqlite3_finalize(insert_);
    sqlite3_close_v2(db_);
  }
  bool ok() const { return insert_ != nullptr; }

  // No transaction is open around the step, so each call commits by itself. The statement must be
  // reset before it can be bound again, and a reset alone keeps the old bindings, hence the
  // separate clear.
  void set_int(const std::string& key, int value) {
    sqlite3_bind_text(insert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert_, 2, 2);
    sqlite3_bind_int64(insert_, 3, value);
    sqlite3_step(insert_);
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
};

// Takes a copy, so sorting leaves the caller's order alone. `values` must not be empty: an even
// count averages the two middle entries, [19] and [20] for 40 rounds, and a count of zero would
// index out of range.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Cycles through `keys`, which must not be empty, and passes the loop index as the value: with 100
// keys and 250 writes, the first key gets 0, 100 and 200. `writes` must be positive because it
// divides the total.
template <typename Write>
double microseconds_per_write(int writes, const std::vector<std::string>& keys, Write&& write) {
  const auto start = Clock::now();
  for (int i = 0; i < writes; ++i) write(keys[static_cast<std::size_t>(i) % keys.size()], i);
  const std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
  return elapsed.count() / writes;
}

int run_write_bench(int rounds, int writes) {
  // Declared before both databases so that it is destroyed after them, once their files are
  // closed.
  engine::testing_support::TempDir dir;
  engine::StoredSettings settings(dir / "settings.db");
  RawSqlite raw(dir / "raw.db");
  if (!settings.is_persistent() || !raw.ok()) {
    std::fprintf(stderr, "bench_settings: cannot open the databases in %s\n", dir.path().c_str());
    return 1;
  }
  std::vector<std::string> keys;
  // With the default 100 writes a block touches each key once, so the first block on each side
  // inserts rows and later ones replace them.
  for (int i = 0; i < 100; ++i) keys.push_back("Sticker-" + std::to_string(i));

  // Alternating blocks so that both sides see the same disk weather; medians drop the outliers.
  std::vector<double> ours;
  std::vector<double> reference;
  const auto measure_ours = [&] {
    ours.push_back(microseconds_per_write(
        writes, keys, [&](const std::string& key, int value) { settings.set_int(key, value); }));
  };
  const auto measure_reference = [&] {
    reference.push_back(microseconds_per_write(
        writes, keys, [&](const std::string& key, int value) { raw.set_int(key, value); }));
  };
  for (int round = 0; round < rounds; ++round) {
    // Which side goes first alternates too, so neither always follows the other's checkpoint.
    if (round % 2 == 0) {
      measure_ours();
      measure_reference();
    } else {
      measure_reference();
      measure_ours();
    }
  }
  const double ours_us = median(ours);
  const double reference_us = median(reference);
  bench::print_line("settings_write", ours_us, reference_us, "us", bench::Target::ratio("<=", 1.1),
                    2, 3);
  return 0;
}

// Every run uses the same database file, so each one starts from what the earlier kills left
// behind. A failed run is reported and counted, and the soak goes on. The same seed repeats the
// same sequence of kill points, each from 1 to 40 inclusive.
int run_soak(int runs, unsigned seed) {
  engine::testing_support::TempDir dir;
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> kill_after(1, 40);
  int failures = 0;
  for (int run = 0; run < runs; ++run) {
    const auto result =
        engine::testing_support::run_settings_crash(dir / "settings.db", run, kill_after(random));
    if (!result.intact) {
      ++failures;
      std::fprintf(stderr, "bench_settings: run %d: %s\n", run, result.problem.c_str());
    }
  }
  // With a reference of 0 the printed ratio is 1 for no failures and infinity otherwise, so the
  // target is set on the count itself.
  bench::print_line("settings_crash_soak", static_cast<double>(failures), 0, "failures",
                    bench::Target::value("==", 0), 0);
  return 0;
}

// atoi gives 0 for text that does not start with a number, so such text, zero and negative numbers
// all end in `fallback`.
int positive(const char* text, int fallback) {
  const int value = std::atoi(text);
  return value > 0 ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 40;
  int writes = 100;
  int soak = 0;
  unsigned seed = 20240917;
  // Arguments are read in pairs: an unknown flag is skipped together with its value, and a last
  // flag without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = positive(argv[i + 1], rounds);
    if (std::strcmp(argv[i], "--writes") == 0) writes = positive(argv[i + 1], writes);
    if (std::strcmp(argv[i], "--soak") == 0) soak = positive(argv[i + 1], 0);
    if (std::strcmp(argv[i], "--seed") == 0)
      seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
  }
  // A positive soak count replaces the write benchmark, and --rounds and --writes then have no
  // effect.
  return soak > 0 ? run_soak(soak, seed) : run_write_bench(rounds, writes);
}
