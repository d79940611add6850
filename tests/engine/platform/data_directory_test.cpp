/*
 * Checks how DataDirectory::resolve picks and creates the folder for an application's data: the
 * command line first, then XDG_DATA_HOME, then .local/share under HOME. The environment belongs to
 * the whole process, so the fixture saves both variables, points HOME into a temporary directory
 * for the test and puts the old values back. The tests then compare the returned path, the
 * permission bits on disk and the logged messages.
 */
#include "engine/platform/data_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/log/log_capture.h"
#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Gives only the permission bits, and 0 when the path cannot be examined, so a missing directory
// fails a comparison with 0700.
mode_t mode_of(const fs::path& dir) {
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

// Points HOME into a temporary directory and restores HOME and XDG_DATA_HOME afterwards.
class DataDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    save("HOME", &saved_home_);
    save("XDG_DATA_HOME", &saved_xdg_);
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
  }
  void TearDown() override {
    restore("HOME", saved_home_);
    restore("XDG_DATA_HOME", saved_xdg_);
  }

  static void save(const char* name, std::optional<std::string>* slot) {
    const char* value = std::getenv(name);
    if (value != nullptr) *slot = value;
  }
  // An empty optional removes the variable, which is not the same as setting it to an empty
  // string; the table below relies on that to tell its unset and empty rows apart.
  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  TempDir dir;
  std::optional<std::string> saved_home_;
  std::optional<std::string> saved_xdg_;
};

// A command-line path is used as given, while the other two sources get the application name
// appended. An empty command line counts as none, and an empty or relative XDG_DATA_HOME is passed
// over in favour of HOME.
TEST_F(DataDirectoryTest, ChoosesCommandLineThenXdgThenHome) {
  struct Case {
    const char* name;
    std::optional<fs::path> command_line;
    std::optional<std::string> xdg;  // nothing: unset
    fs::path expected;
  };
  const Case cases[] = {
      {"command line wins", dir / "given", (dir / "xdg").string(), dir / "given"},
      {"XDG_DATA_HOME", std::nullopt, (dir / "xdg").string(), dir / "xdg" / "rota"},
      {"unset XDG", std::nullopt, std::nullopt, dir / "home" / ".local" / "share" / "rota"},
      {"empty XDG", std::nullopt, "", dir / "home" / ".local" / "share" / "rota"},
      {"relative XDG", std::nullopt, "relative/dir", dir / "home" / ".local" / "share" / "rota"},
      {"empty command line", fs::path(), std::nullopt, dir / "home" / ".local" / "share" / "rota"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restore("XDG_DATA_HOME", c.xdg);
    const fs::path resolved = DataDirectory::resolve(c.command_line, "rota");
    EXPECT_EQ(resolved, c.expected);
    EXPECT_TRUE(fs::is_directory(resolved));
    EXPECT_EQ(mode_of(resolved), 0700u);
  }
}

TEST_F(DataDirectoryTest, RelativeCommandLineBecomesAbsolute) {
  const fs::path previous = fs::current_path();
  fs::current_path(dir.path());
  const fs::path resolved = DataDirectory::resolve(fs::path("some/../relative"), "rota");
  // The working directory is shared by the whole process, so it is put back before anything is
  // checked.
  fs::current_path(previous);
  EXPECT_EQ(resolved, dir / "relative");
  EXPECT_TRUE(fs::is_directory(resolved));
}

TEST_F(DataDirectoryTest, MissingDirectoriesArePrivateAndExistingOnesKeepTheirMode) {
  fs::create_directories(dir / "home");
  // Sets the mode explicitly, because what create_directories leaves depends on the umask.
  fs::permissions(dir / "home", fs::perms(0755));
  const fs::path resolved = DataDirectory::resolve(std::nullopt, "rota");
  EXPECT_EQ(mode_of(dir / "home"), 0755u);
  EXPECT_EQ(mode_of(dir / "home" / ".local"), 0700u);
  EXPECT_EQ(mode_of(dir / "home" / ".local" / "share"), 0700u);
  EXPECT_EQ(mode_of(resolved), 0700u);
}

// A name that would climb out of the share folder is replaced by \"game\". In the second half a
// regular file stands where a parent directory is needed, so creation fails; the path is still
// returned and the failure shows only in the log.
TEST_F(DataDirectoryTest, UnusableAppNameAndUncreatableDirectoryAreLogged) {
  log::LogCapture capture;
  EXPECT_EQ(DataDirectory::resolve(std::nullopt, "../escape"),
            dir / "home" / ".local" / "share" / "game");
  EXPECT_TRUE(capture.contains("unusable application name"));

  TempDir::write_file(dir / "plain-file", "x");
  capture.clear();
  const fs::path resolved = DataDirectory::resolve(dir / "plain-file" / "data", "rota");
  EXPECT_EQ(resolved, dir / "plain-file" / "data");
  EXPECT_FALSE(fs::is_directory(resolved));
  EXPECT_TRUE(capture.contains("cannot create"));
}

}  // namespace
}  // namespace engine
