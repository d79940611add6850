/*
 * Tests StoredSettings, a typed key-value store kept in an SQLite file. A shared list of keys and
 * values is written and read back through store and expect_stored, both in the same object and
 * after reopening. Other tests damage the file, make its location unusable or read-only, or open
 * it in the background. Several look beneath the interface, at the write-ahead log's size, the
 * journal mode or the copies set aside. Writers sit in inner scopes where a later step needs the
 * file closed.
 */
#include "engine/platform/stored_settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "engine/log/log_capture.h"
#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

using Value = std::variant<std::string, std::int32_t, float>;

// One key with a value whose variant alternative selects the setter and getter to use. Because of
// that, string entries in the list are spelled std::string and integers std::int32_t.
struct StoredCase {
  std::string key;
  Value value;
};

// A variant holds one alternative at a time, so exactly one of the three setters runs.
void store(StoredSettings& settings, const StoredCase& c) {
  if (const auto* text = std::get_if<std::string>(&c.value)) settings.set_string(c.key, *text);
  if (const auto* number = std::get_if<std::int32_t>(&c.value)) settings.set_int(c.key, *number);
  if (const auto* real = std::get_if<float>(&c.value)) settings.set_float(c.key, *real);
}

// The fallbacks "fallback", -7 and -7.5 are not among the listed values, so a missing key or one
// of another kind cannot look like a match. Keep it so when adding cases.
void expect_stored(const StoredSettings& settings, const StoredCase& c) {
  SCOPED_TRACE("key '" + c.key + "'");
  EXPECT_TRUE(settings.has_key(c.key));
  if (const auto* text = std::get_if<std::string>(&c.value)) {
    EXPECT_EQ(settings.get_string(c.key, "fallback"), *text);
  }
  if (const auto* number = std::get_if<std::int32_t>(&c.value)) {
    EXPECT_EQ(settings.get_int(c.key, -7), *number);
  }
  if (const auto* real = std::get_if<float>(&c.value)) {
    const float read = settings.get_float(c.key, -7.5f);
    // NaN compares unequal even to itself, so it needs a test of its own.
    if (std::isnan(*real)) {
      EXPECT_TRUE(std::isnan(read));
    } else {
      EXPECT_EQ(read, *real);
    }
  }
}

// Chosen for what could go wrong on the way to the database and back: empty and long texts, bytes
// beyond ASCII, embedded nuls, quotes and SQL in keys and values, an empty key, and the limits of
// both number types. Keys must be distinct, since a repeated key would overwrite the earlier value
// before it is checked.
std::vector<StoredCase> stored_cases() {
  return {
      {"token", std::string("abc.def.ghi")},
      {"empty text", std::string()},
      {"long text", std::string(10000, 'x') + "end"},
      {"chave-ção-日本", std::string("café ☕ — ação 🎉")},
      {"nul inside the value", std::string("before\0after", 12)},
      {"it's \"quoted\"", std::string("'; DROP TABLE settings; --")},
      {"'); DROP TABLE settings; --", std::int32_t{42}},
      {"key WHERE 1=1 OR key = ''", std::string("where")},
      {"", std::string("empty key")},
      {"zero", std::int32_t{0}},
      {"int min", std::numeric_limits<std::int32_t>::min()},
      {"int max", std::numeric_limits<std::int32_t>::max()},
      {"negative", std::int32_t{-123456}},
      {"volume", 0.35f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"huge", -std::numeric_limits<float>::max()},
      {"infinite", std::numeric_limits<float>::infinity()},
      {"not a number", std::numeric_limits<float>::quiet_NaN()},
  };
}

TEST(StoredSettings, EveryKindSurvivesReopening) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  {
    StoredSettings settings(file);
    ASSERT_TRUE(settings.is_persistent());
    for (const StoredCase& c : stored_cases()) store(settings, c);
    // All values are stored before the first is checked, so a write that disturbed another key
    // would show.
    for (const StoredCase& c : stored_cases()) expect_stored(settings, c);
  }
  StoredSettings reopened(file);
  ASSERT_TRUE(reopened.is_persistent());
  for (const StoredCase& c : stored_cases()) expect_stored(reopened, c);
  EXPECT_FALSE(reopened.has_key("never written"));
}

TEST(StoredSettings, KeyWithNulIsNotConfusedWithItsPrefix) {
  StoredSettings settings{fs::path()};
  // The view's length of 3 includes the nul. Were the key cut at the nul, it would be stored as
  // "a" and the next check would fail.
  settings.set_int(std::string_view("a\0b", 3), 1);
  EXPECT_FALSE(settings.has_key("a"));
  EXPECT_EQ(settings.get_int(std::string_view("a\0b", 3)), 1);
}

// A read of another kind than the one stored behaves like a missing key: the fallback.
TEST(StoredSettings, ReadingAnotherKindGivesTheFallback) {
  StoredSettings settings{fs::path()};
  // The text looks like a number and the int and float are equal in value, so any conversion
  // between kinds would return 12 instead of the fallback.
  settings.set_string("text", "12");
  settings.set_int("int", 12);
  settings.set_float("float", 12.0f);

  EXPECT_EQ(settings.get_int("text", -1), -1);
  EXPECT_EQ(settings.get_float("text", -1.5f), -1.5f);
  EXPECT_EQ(settings.get_string("int", "fb"), "fb");
  EXPECT_EQ(settings.get_float("int", -1.5f), -1.5f);
  EXPECT_EQ(settings.get_string("float", "fb"), "fb");
  EXPECT_EQ(settings.get_int("float", -1), -1);
  EXPECT_EQ(settings.get_int("missing", 9), 9);
  // With no fallback given, a missing key reads as the empty string or zero.
  EXPECT_EQ(settings.get_string("missing"), "");
  EXPECT_EQ(settings.get_float("missing"), 0.0f);

  // Writing another kind replaces the value: a key holds one value.
  settings.set_string("int", "now text");
  EXPECT_EQ(settings.get_int("int", -1), -1);
  EXPECT_EQ(settings.get_string("int"), "now text");
}

// Works in three openings: the first deletes single keys, the second confirms this and clears the
// store, and the third finds it empty but still usable.
TEST(StoredSettings, DeletionsSurviveReopening) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  {
    StoredSettings settings(file);
    settings.set_int("Sticker-1", 1);
    settings.set_int("Sticker-2", 1);
    settings.set_string("token", "t");
    settings.delete_key("token");
    // Deleting a key that does not exist must do no harm.
    settings.delete_key("never there");
    EXPECT_FALSE(settings.has_key("token"));
  }
  {
    StoredSettings settings(file);
    EXPECT_FALSE(settings.has_key("token"));
    EXPECT_EQ(settings.get_int("Sticker-2"), 1);
    settings.delete_all();
    EXPECT_FALSE(settings.has_key("Sticker-1"));
  }
  StoredSettings settings(file);
  EXPECT_FALSE(settings.has_key("Sticker-1"));
  EXPECT_FALSE(settings.has_key("Sticker-2"));
  settings.set_int("after", 3);  // the table is still there and usable
  EXPECT_EQ(settings.get_int("after"), 3);
}

TEST(StoredSettings, SaveFoldsTheLogWithoutLosingAnything) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  {
    StoredSettings settings(file);
    for (int i = 0; i < 200; ++i) settings.set_int("k" + std::to_string(i), i);
    settings.save();
    // Written after the first save, to show that the store goes on working once its log has been
    // folded in.
    settings.set_int("after save", 1);
    settings.save();
  }
  StoredSettings settings(file);
  // The fallback -1 lies outside 0 to 199, so a lost key cannot pass as its own value.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(settings.get_int("k" + std::to_string(i), -1), i);
  EXPECT_EQ(settings.get_int("after save"), 1);
}

TEST(StoredSettings, UsesWriteAheadLogWithFullSync) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  StoredSettings settings(file);
  settings.set_int("x", 1);
  EXPECT_EQ(settings.journal_mode(), "wal");
  // Asked of the store itself, because SQLite keeps this setting per connection and not in the
  // file.
  EXPECT_EQ(settings.synchronous_level(), 2);  // FULL

  // The journal mode is recorded in the file itself, so a separate connection sees it too.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// Overwrites part of a valid store so that its pages no longer check out.
void damage_pages(const fs::path& file) {
  {
    StoredSettings settings(file);
    for (int i = 0; i < 300; ++i)
      settings.set_string("key" + std::to_string(i), std::string(200, 'v'));
  }
  // Read after the store above has closed. SQLite folds the log into the main file when the last
  // connection closes, so these bytes hold the written pages.
  std::string bytes = TempDir::read_file(file);
  // Makes sure that there is content beyond the part left untouched. A failed ASSERT leaves only
  // this function, and the caller goes on.
  ASSERT_GT(bytes.size(), 8192u);
  // The first 4096 bytes stay intact, so the file still begins like a real database and the damage
  // lies further in. Every seventh byte after that is overwritten with the low byte of i * 31:
  // offset 4103 gives 127193, which is stored as 217.
  for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
  TempDir::write_file(file, bytes);
}

// Covers a file that is no database at all and one with a valid start but broken pages. In both
// cases the old bytes must be kept and a persistent, empty store put in their place.
TEST(StoredSettings, CorruptFileIsMovedAsideAndANewStoreStarted) {
  struct Case {
    const char* name;
    bool damaged_pages;
  };
  for (const Case c : {Case{"not a database", false}, Case{"damaged pages", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "settings.db";
    if (c.damaged_pages) {
      damage_pages(file);
    } else {
      TempDir::write_file(file, std::string(5000, 'G'));
    }
    // Taken before the store is opened, since opening moves the file away.
    const std::string corrupt_bytes = TempDir::read_file(file);

    log::LogCapture capture;
    {
      StoredSettings settings(file);
      EXPECT_TRUE(settings.is_persistent());
      EXPECT_TRUE(capture.contains("is corrupt"));
      // In the damaged case this key had been written, so its absence shows that the new store
      // salvaged nothing from the old pages.
      EXPECT_FALSE(settings.has_key("key1"));
      settings.set_int("fresh", 5);
    }
    EXPECT_EQ(TempDir::read_file(dir / "settings.db.corrupt"), corrupt_bytes);
    StoredSettings reopened(file);
    EXPECT_EQ(reopened.get_int("fresh"), 5);
  }
}

// Different fill letters tell the two corrupt files apart. The first keeps the plain suffix and
// the second gets a number.
TEST(StoredSettings, EarlierCorruptCopyIsNeverOverwritten) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  TempDir::write_file(file, std::string(5000, 'A'));
  { StoredSettings settings(file); }
  TempDir::write_file(file, std::string(5000, 'B'));
  { StoredSettings settings(file); }
  EXPECT_EQ(TempDir::read_file(dir / "settings.db.corrupt"), std::string(5000, 'A'));
  EXPECT_EQ(TempDir::read_file(dir / "settings.db.corrupt.1"), std::string(5000, 'B'));
}

TEST(StoredSettings, UnusableLocationFallsBackToMemory) {
  TempDir dir;
  TempDir::write_file(dir / "plain-file", "not a directory");
  log::LogCapture capture;
  // The parent of the path is a regular file, so no database can be created there, whichever user
  // runs the test.
  StoredSettings settings(dir / "plain-file" / "settings.db");
  EXPECT_FALSE(settings.is_persistent());
  EXPECT_GE(capture.count(log::Level::Error), 1);
  EXPECT_TRUE(capture.contains("kept in memory"));
  settings.set_string("token", "still works this run");
  EXPECT_EQ(settings.get_string("token"), "still works this run");
  // Values must stay out of the log even when they cannot be saved.
  EXPECT_FALSE(capture.contains("still works this run"));
}

// File modes do not stop root, so this runs only for an ordinary user.
TEST(StoredSettings, ReadOnlyStoreIsShownButNotWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores file modes";
  TempDir dir;
  const fs::path data = dir / "data";
  {
    StoredSettings settings(data / "settings.db");
    settings.set_int("CurrentCharacter", 2);
  }
  fs::permissions(data / "settings.db", fs::perms::owner_read);
  // The directory loses its write permission too, so neither a new database nor SQLite's side
  // files can be created next to the old one.
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
  {
    StoredSettings settings(data / "settings.db");
    EXPECT_FALSE(settings.is_persistent());
    EXPECT_EQ(settings.get_int("CurrentCharacter"), 2);
    // Accepted without an error, but it must not reach the file, which still reads 2 at the end.
    settings.set_int("CurrentCharacter", 3);
  }
  // Write access comes back so that the last check opens the store normally and the temporary
  // directory can be emptied.
  fs::permissions(data, fs::perms::owner_all);
  fs::permissions(data / "settings.db", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(StoredSettings(data / "settings.db").get_int("CurrentCharacter"), 2);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Size of SQLite's write-ahead log, which sits beside the database under the suffix "-wal". A
// missing log counts as 0. A committed change appends to it, so growth reveals a write as long as
// no checkpoint has restarted the log in between.
std::uintmax_t log_bytes(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(fs::path(file.string() + "-wal"), ec);
  return ec ? 0 : size;
}

TEST(StoredSettings, AWriteOfTheStoredValueWritesNothing) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  StoredSettings settings(file);
  for (const StoredCase& c : stored_cases()) {
    SCOPED_TRACE("key '" + c.key + "'");
    store(settings, c);
    const auto before = log_bytes(file);
    // The list includes NaN, so the store's test for an unchanged value cannot rest on == alone.
    store(settings, c);  // the same value again: no synced transaction
    EXPECT_EQ(log_bytes(file), before);
    expect_stored(settings, c);
  }
  // A changed value, or the same value of another kind, is written as before.
  const auto before = log_bytes(file);
  settings.set_float("volume", 0.5f);
  EXPECT_GT(log_bytes(file), before);
  const auto again = log_bytes(file);
  // The text "0.5" replaces the float 0.5: a different kind counts as a change even when the value
  // looks the same.
  settings.set_string("volume", "0.5");
  EXPECT_GT(log_bytes(file), again);
  EXPECT_EQ(settings.get_string("volume"), "0.5");
  settings.set_int("zero", 1);
  // Opened while the first store is still alive, so these values are seen through a second
  // connection and not through the writer's own memory.
  StoredSettings reopened(file);
  EXPECT_EQ(reopened.get_int("zero"), 1);
  EXPECT_EQ(reopened.get_string("volume"), "0.5");
}

TEST(StoredSettings, ABackgroundOpeningIsWaitedForByTheFirstUse) {
  TempDir dir;
  const fs::path file = dir / "data" / "settings.db";
  {
    StoredSettings settings(file, StoredSettings::Opening::InBackground);
    settings.set_int("kept", 7);  // waits for the opening, then is on disk when it returns
    // By now set_int has waited for the worker, so this holds however long the opening took.
    EXPECT_TRUE(settings.ready());
    EXPECT_TRUE(settings.is_persistent());
    EXPECT_EQ(settings.journal_mode(), "wal");
    EXPECT_EQ(settings.synchronous_level(), 2);
  }
  { StoredSettings unused(file, StoredSettings::Opening::InBackground); }  // joined on the way out
  StoredSettings reopened(file, StoredSettings::Opening::InBackground);
  EXPECT_EQ(reopened.get_int("kept"), 7);

  // What the worker found wrong is told on the caller's thread, by the first use.
  TempDir other;
  TempDir::write_file(other / "settings.db", std::string(5000, 'G'));
  log::LogCapture capture;
  StoredSettings damaged(other / "settings.db", StoredSettings::Opening::InBackground);
  // This first use has to come before the log is checked, because it is what waits for the worker
  // and passes on its message.
  EXPECT_FALSE(damaged.has_key("kept"));
  EXPECT_TRUE(capture.contains("is corrupt"));
  EXPECT_TRUE(damaged.is_persistent());
}

}  // namespace
}  // namespace engine
