/*
 * Boots the game with a scene name and checks that this scene is shown after the splash without
 * the sign-in screen loading on the way, then checks which names are refused up front and with
 * what message.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_boot.h"
#include "app/run_until.h"
#include "app/script_runner.h"
#include "engine/audio/audio_system.h"
#include "engine/testing/harness.h"

namespace {

TEST(SceneAfterSplashTest, ANamedSceneReplacesSignInAfterTheSplash) {
  engine::AudioSystemConfig silent;
  silent.backend = engine::AudioBackendKind::Silent;
  engine::AudioSystem audio(silent);
  engine::testing::HarnessOptions options;
  options.data_dir = engine::testing::make_temp_dir("scene-after-splash");
  engine::testing::Harness harness(options);
  // Process-wide state is cleared before and after the run, so neither an earlier test nor this
  // one leaks into the next.
  app::game_boot::ForgetProcessState();
  app::game_boot::Install(harness.runtime(), "http://127.0.0.1:9", "Register");
  ASSERT_TRUE(app::game_boot::LoadFirstScene(harness.runtime()));

  // Sampled at each poll, so a Login that loads briefly and is replaced still counts.
  bool sawLogin = false;
  EXPECT_TRUE(app::run_until(
      harness,
      [&] {
        sawLogin = sawLogin || harness.scenes().is_loaded("Login");
        return app::ScriptRunner::SceneShown("Register");
      },
      20));
  EXPECT_FALSE(sawLogin);
  app::game_boot::ForgetProcessState();
  std::error_code ec;
  std::filesystem::remove_all(options.data_dir, ec);
}

TEST(SceneAfterSplashTest, AWrongNameIsToldAtStart) {
  EXPECT_EQ(app::game_boot::SceneAfterSplashError("Profile"), std::nullopt);
  EXPECT_EQ(app::game_boot::SceneAfterSplashError("Nope"),
            "--scene: there is no scene named 'Nope'");
  EXPECT_TRUE(app::game_boot::SceneAfterSplashError("Splash"));
}

}  // namespace
