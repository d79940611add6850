#include <gtest/gtest.h>

#include <cmath>

#include "engine/ar/camera_feed.h"
#include "engine/ar/camera_service.h"
#include "engine/ar/reference_image_library.h"
#include "engine/ar/virtual_camera.h"
#include "engine/ar/virtual_room.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input.h"
#include "games/poster_route/poster_marker.h"
#include "games/poster_route/totem_controller.h"
#include "rewards/all_rewards.h"
#include "shell/fade_manager.h"
#include "shell/modal_name.h"
#include "shell/scene_name.h"
#include "tests/e2e/poster_route_fixture.h"
#include "tests/engine/ar/ar_test_pictures.h"

namespace poster_route_test {
namespace {

// The route played for real: the scanning scene films the virtual room with its posters and
// the natural-feature tracker finds them in the rendered pixels. The test turns the view with
// mouse drags and walks closer with the wheel, as a player would.
class PosterRouteCameraTest : public PosterRouteTest {
 protected:
  PosterRouteCameraTest() {
    engine::CameraService::set_opener({});
    engine::CameraChoice choice;
    choice.synchronous = true;
    engine::CameraService::set_choice(choice);
  }
  ~PosterRouteCameraTest() override { engine::CameraService::set_choice({}); }

  engine::VirtualRoom* Room() {
    auto* feed = harness.component<engine::CameraFeed>("Game_TotemScan:TotemScanCanvas/CameraView");
    return feed ? dynamic_cast<engine::VirtualRoom*>(feed->virtual_scene()) : nullptr;
  }

  // Turns towards the poster's wall with drags over the camera picture, then walks closer.
  void AimAt(int poster) {
    const int wall = (poster - 1) / 2;
    const float target = 90.0f * static_cast<float>(wall) + (poster % 2 == 1 ? -24.0f : 24.0f);
    for (int drag = 0; drag < 12; ++drag) {
      engine::VirtualRoom* room = Room();
      ASSERT_NE(room, nullptr);
      const float off = std::remainder(room->view().yaw_degrees - target, 360.0f);
      if (std::fabs(off) < 2.0f) break;
      // Pulling the room left turns the view right.
      const float units = std::clamp(off / engine::VirtualRoom::kDegreesPerUnit, -400.0f, 400.0f);
      ui->drag({540 - units / 2, 900}, {540 + units / 2, 900}, 8);
    }
    input().push_wheel({540, 900}, 6);
    step();
  }

  void ScanWithCamera(int poster) {
    ASSERT_TRUE(ShowsScreen("GoToPoster"));
    ASSERT_TRUE(Press(kScreens + "GoToPoster/Panel/OpenScanButton"));
    ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::Game_TotemScan; }));
    AimAt(poster);
    if (poster == 1) {
      // The first sight of the poster: its outline drawn over the picture where it stands,
      // once the scanner has faded in (the scan is taken only after the fade).
      const std::string marker = "Game_TotemScan:TotemScanCanvas/CameraView/Marker-1";
      const engine::CanvasGroup* fade = shell::FadeManager::instance->fadeBackground;
      ASSERT_TRUE(Until(
          [&] {
            const auto* m = harness.component<PosterMarker>(marker);
            return m && m->object().active_self() && m->shown() && fade->alpha() == 0;
          },
          300));
      ASSERT_EQ(first_scene(), shell::SceneName::Game_TotemScan);
      EXPECT_TRUE(Screenshot("poster_scan_outline"));
    }
    ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::Game_Totem; }, 300))
        << "poster " << poster << " was not recognised";
    step(45);
  }
};

TEST_F(PosterRouteCameraTest, TeshkosRouteOnTheVirtualCameraWithTheRealTracker) {
  OpenRoute();
  ScanWithCamera(1);
  ChooseCharacter("Teshko");
  for (int i = 1; i <= 2; ++i) {
    ScanWithCamera(i == 1 ? 3 : 6);
    Answer("Teshko", i, CorrectAnswer("Teshko", i));
    CloseModal(shell::ModalName::Modal_Reward);
  }
  ScanWithCamera(8);
  EXPECT_FALSE(HasKey("CurrentCharacter"));
  EXPECT_TRUE(AllRewards::IsUnlocked(AllRewards::StickerKey(5)));
  CloseModal(shell::ModalName::Modal_Reward);
  CloseModal(shell::ModalName::Modal_Notification);
}

// The same route from recordings: one short clip per poster (the camera pans from a bare wall
// onto the poster and holds it), played by the video source frame by frame.
class PosterRouteVideoTest : public PosterRouteTest {
 protected:
  ~PosterRouteVideoTest() override { engine::CameraService::set_choice({}); }

  // A clip of `poster`: 24 frames of backdrop (the scanner's grace), then the poster sliding
  // in over half a second and held.
  bool Record(int poster, const std::filesystem::path& file) {
    engine::ReferenceImageLibrary library;
    const auto png =
        harness.platform().resources().resolve("posters/" + std::to_string(poster) + ".png");
    if (!png || !library.add_file(png->string(), 0.6f)) return false;
    engine::VirtualCamera camera(std::move(library), 640, 480);
    std::vector<engine::CameraFrame> frames;
    const std::string name = std::to_string(poster);
    for (int f = 0; f < 90; ++f) {
      if (f < 24) {
        camera.hide(name);
      } else {
        const float t = std::min(1.0f, static_cast<float>(f - 24) / 15.0f);
        camera.place_facing(name, {900.0f - 580.0f * t, 240.0f}, 250.0f);
      }
      frames.push_back(camera.render(f / 30.0));
    }
    return ar_test::write_video(frames, file, 30.0);
  }

  void Play(const std::filesystem::path& file) {
    engine::CameraChoice choice;
    choice.kind = engine::CameraChoice::Kind::Video;
    choice.video_path = file.string();
    choice.synchronous = true;
    engine::CameraService::set_choice(choice);
    engine::CameraService::set_opener({});
  }

  void ScanRecording(int poster) {
    ASSERT_TRUE(ShowsScreen("GoToPoster"));
    Play(folder.path() / (std::to_string(poster) + ".avi"));
    ASSERT_TRUE(Press(kScreens + "GoToPoster/Panel/OpenScanButton"));
    ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::Game_TotemScan; }));
    ASSERT_TRUE(Until([&] { return first_scene() == shell::SceneName::Game_Totem; }, 400))
        << "poster " << poster << " was not recognised in its recording";
    step(45);
  }

  ar_test::TempFolder folder{"route_video"};
};

TEST_F(PosterRouteVideoTest, TeshkosRouteFromRecordedVideos) {
  for (int poster : {1, 3, 6, 8})
    if (!Record(poster, folder.path() / (std::to_string(poster) + ".avi")))
      GTEST_SKIP() << "this OpenCV cannot write Motion-JPEG videos";
  OpenRoute();
  ScanRecording(1);
  ChooseCharacter("Teshko");
  for (int i = 1; i <= 2; ++i) {
    ScanRecording(i == 1 ? 3 : 6);
    Answer("Teshko", i, CorrectAnswer("Teshko", i));
    CloseModal(shell::ModalName::Modal_Reward);
  }
  ScanRecording(8);
  EXPECT_FALSE(HasKey("CurrentCharacter"));
  EXPECT_TRUE(AllRewards::IsUnlocked(AllRewards::StickerKey(5)));
}

}  // namespace
}  // namespace poster_route_test
