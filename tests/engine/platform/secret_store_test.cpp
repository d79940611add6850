/*
 * Exercises SecretStore against real files: what survives a reopening, which file mode results,
 * how damaged content is treated, and what may reach the disk or the log. Most tests write through
 * one store or place a file by hand, then open a second store on the same path and compare. Stores
 * that write first are closed in an inner scope, so the next one starts from the file alone.
 */
#include "engine/platform/secret_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/log/log_capture.h"
#include "engine/platform/platform.h"
#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The leak checks search files and log lines for this exact text, so it has to be one that would
// not turn up by chance.
constexpr const char* kToken = "tok-7f3a9c2e-SEGREDO-4411";

// Gives only the permission bits. A failed stat yields 0, which cannot pass a comparison with
// 0600.
mode_t mode_of(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

TEST(SecretStore, ValuesSurviveReopeningInAnOwnerOnlyFile) {
  TempDir dir;
  const fs::path file = dir / "data" / "secrets";
  {
    SecretStore secrets(file);
    EXPECT_FALSE(secrets.has("token"));
    EXPECT_EQ(secrets.get("token"), std::nullopt);
    EXPECT_TRUE(secrets.set("token", kToken));
    // The length counts bytes: the nul is one, and ç and ã take two each in UTF-8, which makes 12.
    // Without it the value would stop after "12".
    EXPECT_TRUE(secrets.set("reset code", std::string("12\0 34 ção", 12)));
    EXPECT_TRUE(secrets.set("gone", "x"));
    EXPECT_TRUE(secrets.remove("gone"));
    // Removing a key that was never stored still counts as success.
    EXPECT_TRUE(secrets.remove("never there"));
  }
  EXPECT_EQ(mode_of(file), 0600u);
  SecretStore secrets(file);
  EXPECT_EQ(secrets.get("token"), kToken);
  EXPECT_EQ(secrets.get("reset code"), std::string("12\0 34 ção", 12));
  EXPECT_FALSE(secrets.has("gone"));
  // Every change replaced the file whole: no temporary copies are left next to it.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(dir / "data")) {
    EXPECT_EQ(entry.path().filename(), "secrets");
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(SecretStore, LooseModeIsTightenedOnOpen) {
  TempDir dir;
  const fs::path file = dir / "secrets";
  { SecretStore(file).set("token", kToken); }
  // Replaces the mode with 0644, so group and others can read the file until the next open.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
  log::LogCapture capture;
  SecretStore secrets(file);
  EXPECT_EQ(mode_of(file), 0600u);
  EXPECT_TRUE(capture.contains("owner-only"));
  EXPECT_EQ(secrets.get("token"), kToken);
}

// The secret is in no file of the data directory in clear (not even its own), nor in the log.
TEST(SecretStore, SecretAppearsInNoFileAndNoLogLine) {
  TempDir dir;
  log::LogCapture capture;
  {
    Platform platform(PlatformConfig{dir.path(), {}, false, dir.path() / "Pictures"});
    platform.secrets().set("token", kToken);
    platform.settings().set_string("CurrentCharacter", "Morvain");
    // The longer value contains kToken as its prefix, so a leftover of this intermediate write
    // would also be found by the search below.
    platform.secrets().set("token", std::string(kToken) + "2");
    platform.secrets().set("token", kToken);
  }
  { SecretStore reopened(dir / "secrets"); }  // a load logs nothing about values either
  EXPECT_TRUE(fs::exists(dir / "settings.db"));
  EXPECT_TRUE(fs::exists(dir / "secrets"));
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(TempDir::read_file(entry.path()).find(kToken), std::string::npos) << entry.path();
  }
  for (const auto& line : capture.lines()) {
    EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
  }
  // Shows that the searches came up empty because of how the value is stored, not because it was
  // lost.
  EXPECT_EQ(SecretStore(dir / "secrets").get("token"), kToken);
}

TEST(SecretStore, UnreadableFileIsMovedAsideAndStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::string content;
  };
  // Each case gets further than the one before: text that does not parse, JSON without the format
  // field, and the right format with an array where an object belongs.
  const Case cases[] = {
      {"not JSON", "token=abc"},
      {"foreign JSON", R"({"token": "abc"})"},
      {"values not an object", R"({"format": "secrets-1", "values": []})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TempDir::write_file(dir / "secrets", c.content);
    log::LogCapture capture;
    SecretStore secrets(dir / "secrets");
    EXPECT_FALSE(secrets.has("token"));
    EXPECT_TRUE(capture.contains("unreadable"));
    // The rejected content is kept byte for byte under a new name, which leaves the original path
    // free for the new store.
    EXPECT_EQ(TempDir::read_file(dir / "secrets.corrupt"), c.content);
    EXPECT_TRUE(secrets.set("token", kToken));
    EXPECT_EQ(SecretStore(dir / "secrets").get("token"), kToken);
  }
}

// Entries are judged one by one: "b2s=" reads back as "ok", while the malformed text and the
// number are dropped without affecting it. The log may name the key but must not quote the raw
// value.
TEST(SecretStore, ValueThatIsNotBase64IsDroppedAlone) {
  TempDir dir;
  TempDir::write_file(
      dir / "secrets",
      R"({"format": "secrets-1", "values": {"good": "b2s=", "bad": "%%%", "n": 5}})");
  log::LogCapture capture;
  SecretStore secrets(dir / "secrets");
  EXPECT_EQ(secrets.get("good"), "ok");
  EXPECT_FALSE(secrets.has("bad"));
  EXPECT_FALSE(secrets.has("n"));
  EXPECT_TRUE(capture.contains("'bad'"));
  EXPECT_FALSE(capture.contains("%%%"));
}

TEST(SecretStore, LeftoverTemporaryCopyIsRemoved) {
  TempDir dir;
  { SecretStore(dir / "secrets").set("token", kToken); }
  // Written after the first store has closed, so only the second opening can be what removes it.
  TempDir::write_file(dir / "secrets.tmp-a1b2c3", "half-written");
  SecretStore secrets(dir / "secrets");
  EXPECT_FALSE(fs::exists(dir / "secrets.tmp-a1b2c3"));
  EXPECT_EQ(secrets.get("token"), kToken);
}

TEST(SecretStore, UnwritableLocationKeepsValueForTheRunAndLogsNoValue) {
  TempDir dir;
  // A regular file stands where a directory is needed, which makes the location unusable even for
  // root, unlike a file mode.
  TempDir::write_file(dir / "plain-file", "x");
  log::LogCapture capture;
  SecretStore secrets(dir / "plain-file" / "secrets");
  // False reports that nothing reached the disk, yet the value can still be read from this object.
  EXPECT_FALSE(secrets.set("token", kToken));
  EXPECT_EQ(secrets.get("token"), kToken);
  EXPECT_GE(capture.count(log::Level::Error), 1);
  for (const auto& line : capture.lines()) {
    EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
  }
}

}  // namespace
}  // namespace engine
