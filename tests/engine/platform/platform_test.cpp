/*
 * Checks that a Platform keeps its settings and secrets in the configured data directory, and
 * which instance current() returns as platforms come and go. The set of live platforms is shared
 * by the whole process, so tests that expect none depend on earlier tests having destroyed theirs.
 * The remaining tests cover the default and refused sizes of Screen and the version AppInfo gives.
 */
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include "engine/log/log_capture.h"
#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(Platform, ServicesLiveInTheDataDirectory) {
  TempDir dir;
  TempDir::write_file(dir / "assets" / "GameDesign" / "Speed.json", R"({"Value": 3})");
  {
    Platform platform(PlatformConfig{dir / "data", {dir / "assets"}, true, dir / "Pictures"});
    EXPECT_TRUE(platform.settings().is_persistent());
    EXPECT_EQ(platform.settings().path(), dir / "data" / "settings.db");
    EXPECT_EQ(platform.secrets().path(), dir / "data" / "secrets");
    EXPECT_TRUE(platform.app().is_development());
    ASSERT_TRUE(platform.resources().load_json("GameDesign/Speed").has_value());
    platform.settings().set_float("META_MUSICCONFIG", 0.5f);
    platform.secrets().set("token", "t");
  }
  // The first platform is gone by now, so these values must come from the data directory. The
  // fallback passed below is 1, so reading 0.5 proves the setting was stored.
  Platform again(PlatformConfig{dir / "data", {}, false, dir / "Pictures"});
  EXPECT_EQ(again.settings().get_float("META_MUSICCONFIG", 1), 0.5f);
  EXPECT_EQ(again.secrets().get("token"), "t");
  EXPECT_FALSE(again.app().is_development());
}

TEST(Platform, CurrentIsTheNewestLivePlatform) {
  EXPECT_FALSE(Platform::exists());
  {
    Platform first(PlatformConfig{});
    EXPECT_TRUE(Platform::exists());
    EXPECT_EQ(&Platform::current(), &first);
    {
      log::LogCapture capture;
      Platform second(PlatformConfig{});
      // A second live platform is logged as an error, yet it still becomes the current one.
      EXPECT_EQ(capture.count(log::Level::Error), 1);
      EXPECT_EQ(&Platform::current(), &second);
    }
    // The second is gone; the first is still alive, so it is current again rather than nothing.
    EXPECT_EQ(&Platform::current(), &first);
  }
  EXPECT_FALSE(Platform::exists());
}

TEST(Platform, CurrentWithoutPlatformIsAnInMemoryStandIn) {
  ASSERT_FALSE(Platform::exists());
  log::LogCapture capture;
  Platform& stand_in = Platform::current();
  EXPECT_FALSE(Platform::exists());
  EXPECT_EQ(capture.count(log::Level::Error), 1);
  EXPECT_FALSE(stand_in.settings().is_persistent());
  stand_in.settings().set_int("x", 1);
  EXPECT_EQ(Platform::current().settings().get_int("x"), 1);
}

TEST(Platform, EmptyDataDirectoryWritesNoFile) {
  TempDir dir;
  const fs::path previous = fs::current_path();
  // Working inside an empty directory makes a file written to a relative path visible. The
  // platform is destroyed before the check, so writes made on shutdown count too.
  fs::current_path(dir.path());
  {
    Platform platform(PlatformConfig{});
    platform.settings().set_int("x", 1);
    platform.secrets().set("token", "t");
  }
  fs::current_path(previous);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Screen, DefaultsToPortraitPhoneAndRefusesEmptySizes) {
  Screen screen;
  EXPECT_EQ(screen.width(), 1080);
  EXPECT_EQ(screen.height(), 1920);
  EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait);
  EXPECT_EQ(screen.safe_area(), (Rect{0, 0, 1080, 1920}));

  log::LogCapture capture;
  // A bad size is refused as a whole: the valid height of 2340 is not taken over when the width is
  // 0.
  screen.set_size(0, 2340);
  screen.set_size(1080, -1);
  EXPECT_EQ(capture.count(log::Level::Warning), 2);
  EXPECT_EQ(screen.width(), 1080);
  EXPECT_EQ(screen.height(), 1920);
  screen.set_size(1080, 2340);
  EXPECT_EQ(screen.height(), 2340);
}

TEST(AppInfo, VersionIsTheProjectVersion) {
  EXPECT_EQ(AppInfo().version(), GAME_EXPECTED_VERSION);
}

}  // namespace
}  // namespace engine
