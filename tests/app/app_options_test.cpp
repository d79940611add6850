#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_options.h"

namespace {

std::optional<std::string> Parse(std::vector<const char*> args, app::AppOptions& out) {
  args.insert(args.begin(), "game");
  return app::parse_options(static_cast<int>(args.size()), args.data(), out);
}

TEST(AppOptionsTest, ReadsTheFlagsOfAScriptedOrCameraRun) {
  app::AppOptions o;
  ASSERT_EQ(Parse({"--headless", "--script", "s.session", "--screenshots", "shots", "--server",
                   "http://127.0.0.1:9000", "--camera", "video", "clip.mp4", "--data-dir", "d",
                   "--unlock", "stickers:3,6", "--unlock", "prints:all"},
                  o),
            std::nullopt);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, std::filesystem::path("s.session"));
  EXPECT_EQ(o.screenshots, std::filesystem::path("shots"));
  EXPECT_EQ(o.serverUrl, "http://127.0.0.1:9000");
  EXPECT_EQ(o.camera, "video");
  EXPECT_EQ(o.cameraVideo, std::filesystem::path("clip.mp4"));
  EXPECT_EQ(o.dataDir, std::filesystem::path("d"));
  EXPECT_EQ(o.unlocks, (std::vector<std::string>{"stickers:3,6", "prints:all"}));

  app::AppOptions plain;
  ASSERT_EQ(Parse({}, plain), std::nullopt);
  EXPECT_FALSE(plain.serverUrl);  // the game then starts its own server
  EXPECT_EQ(plain.camera, "virtual");
}

TEST(AppOptionsTest, RefusesWhatCannotRun) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  const std::vector<Case> cases = {
      {{"--script", "s.session"}, "--script plays headless"},
      {{"--headless", "--script"}, "--script needs a value"},
      {{"--server", "ftp://example.com"}, "--server needs an http"},
      {{"--camera", "phone"}, "--camera needs webcam"},
      {{"--camera", "video"}, "--camera video needs a file"},
      {{"--frames", "0"}, "--frames needs a positive"},
      {{"--fast"}, "unknown argument"},
      {{"--unlock"}, "--unlock needs KIND:LIST"},
      {{"--unlock", "stickers:x"}, "--unlock: unlock index 'x'"},
  };
  for (const auto& c : cases) {
    app::AppOptions o;
    auto error = Parse(c.args, o);
    ASSERT_TRUE(error) << c.error;
    EXPECT_EQ(error->rfind(c.error, 0), 0u) << *error;
  }
}

}  // namespace
