/*
 * Checks that a missing picture yields an empty result and a log line, and that a texture stays
 * undecoded until it is first seen. The second test draws once while the fade still covers the
 * logo and again after the fade has cleared, asking the texture each time whether it was decoded.
 */
#include "scenes/scene_textures.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/log/log_capture.h"
#include "engine/platform/platform.h"
#include "engine/testing/frame_checks.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/image.h"
#include "scenes/register_all_scenes.h"

namespace {

TEST(SceneTexturesTest, MissingPictureGivesNoneAndSaysSo) {
  engine::testing::Harness harness;
  engine::log::LogCapture log;
  EXPECT_FALSE(scenes::load_image("images/no_such_picture.png"));
  EXPECT_TRUE(log.contains("'images/no_such_picture.png' is missing"));
}

// The splash opens under the opaque fade overlay: its first frames are drawn without decoding
// the logo, which is decoded once the fade-in lets it show.
TEST(SceneTexturesTest, SplashLogoIsDecodedWhenTheFadeFirstShowsIt) {
  engine::testing::Harness harness;
  engine::testing::UiDriver ui(harness);
  scenes::register_all_scenes(harness.scenes());
  // Asked before the scene loads, so a build without the generated pictures skips the test instead
  // of failing on the logo.
  if (!harness.platform().resources().exists("images/logo.png"))
    GTEST_SKIP() << "the generated pictures are not built";
  ASSERT_NE(harness.scenes().load_now("Splash", engine::LoadMode::Single), nullptr);
  const engine::Image* logo =
      harness.component<engine::Image>("Splash:SplashCanvas/SafeArea/Content/Logo");
  ASSERT_NE(logo, nullptr);
  // The handle tests true before anything is decoded: it tells that a picture is assigned, not
  // that its pixels are in memory.
  ASSERT_TRUE(logo->texture);

  harness.advance_frames(1);
  ui.renderer().draw_frame();
  EXPECT_FALSE(logo->texture.decoded());
  EXPECT_TRUE(engine::testing::is_blank(ui.renderer().pixels()));

  harness.advance_frames(90);
  ui.renderer().draw_frame();
  EXPECT_TRUE(logo->texture.decoded());
  ASSERT_NE(logo->texture.get(), nullptr);
  EXPECT_EQ(logo->texture.get()->width, 1024);
}

}  // namespace
