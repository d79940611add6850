/*
 * Checks that the two camera scenes replace their hint with a notice when the camera cannot be
 * opened, and keep the hint otherwise. Open installs an opener in CameraService and only then
 * loads the scene, so the scene's own request for a camera ends in the pipeline the test chose.
 * Each scene is run with the failing camera, unloaded, and run again with the working one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ar/camera_service.h"
#include "engine/ar/camera_source.h"
#include "engine/ar/scripted_image_tracker.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/testing/ui_driver.h"
#include "scenes/camera_unavailable_notice.h"
#include "tests/shell/shell_fixture.h"

namespace {

// A camera that could not be opened, as a missing or forbidden device leaves it.
class Unplugged : public engine::CameraSource {
 public:
  bool ok() const override { return false; }
  // Returned by reference, so the text is a member that lives as long as the camera.
  const std::string& error() const override { return why_; }
  bool read(engine::CameraFrame&) override { return false; }
  engine::CameraIntrinsics intrinsics() const override {
    return engine::CameraIntrinsics::for_frame(640, 480);
  }

 private:
  std::string why_ = "no camera at /dev/video7";
};

// The two camera scenes, over a camera that cannot be opened and over one that works (no
// source at all: nothing to open), each with a scripted tracker.
class CameraUnavailableNoticeTest : public shell_test::ShellTest {
 protected:
  CameraUnavailableNoticeTest() { boot(); }
  // The opener is held by the service, not by this fixture, so it has to be cleared or it would
  // still be in place for later tests.
  ~CameraUnavailableNoticeTest() override { engine::CameraService::set_opener({}); }

  void Open(const std::string& scene, bool unplugged) {
    // The flag is captured by value because the service keeps the lambda after Open has returned.
    // The request is taken by value so that its library can be moved into the tracker.
    engine::CameraService::set_opener([unplugged](engine::CameraRequest request) {
      auto tracker = std::make_unique<engine::ScriptedImageTracker>(std::move(request.library));
      return engine::CameraPipeline::synchronous(
          unplugged ? std::make_unique<Unplugged>() : nullptr, std::move(tracker));
    });
    ASSERT_NE(harness.scenes().load_now(scene, engine::LoadMode::Additive), nullptr);
    step(3);
  }
  bool Shown(const std::string& path) {
    const engine::SceneObject* o = harness.find(path);
    // A missing object counts as not shown, and so does one whose parent is switched off.
    return o && o->active_in_hierarchy();
  }
};

TEST_F(CameraUnavailableNoticeTest, SaysSoInsteadOfTheHintWhenThereIsNoCamera) {
  const struct {
    const char* scene;
    const char* canvas;
  } cases[] = {{"Game_TotemScan", "TotemScanCanvas"}, {"Game_Cafe", "CafeCanvas"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    const std::string content = std::string(c.scene) + ":" + c.canvas + "/SafeArea/Content/";
    Open(c.scene, true);
    EXPECT_TRUE(Shown(content + "CameraUnavailable"));
    EXPECT_FALSE(Shown(content + "Hint")) << "the hint still says to point the camera";
    EXPECT_TRUE(ui->screenshot(engine::testing::UiDriver::screenshot_path(
        std::string("camera_unavailable_") + c.scene + ".png")));
    harness.scenes().unload_async(c.scene);
    // Unloading is asynchronous, so frames have to pass before the same scene is loaded again.
    step(2);

    Open(c.scene, false);
    // Each path is expected visible in one run and hidden in the other, so a mistyped path cannot
    // pass as hidden.
    EXPECT_FALSE(Shown(content + "CameraUnavailable"));
    EXPECT_TRUE(Shown(content + "Hint"));
    harness.scenes().unload_async(c.scene);
    step(2);
  }
}

}  // namespace
