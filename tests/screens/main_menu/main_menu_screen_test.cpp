/*
 * Runs the authored menu from the Splash scene through real scene loads and simulated touches,
 * checking its references, greeting, locks, links, scene changes and layout. Start() stores the
 * user and token, loads Splash and returns once the menu is uncovered, so settings and the safe
 * area have to be set before it. Later steps alternate driver.press(), which reports whether the
 * touch reached the button, with ShowsScene(), which waits for the result. The stored user and the
 * API factory are process-wide, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/account/user_data.h"
#include "api/api_factory.h"
#include "api/token_store.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "engine/platform/platform.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/data_controller.h"
#include "scenes/register_all_scenes.h"
#include "screens/main_menu/main_menu_ui.h"
#include "shell/fade_manager.h"

namespace {

// Paths name the scene, then a colon, then the objects from the root down. The trailing slash lets
// tests append a name, as in kMenu + "StickerButton" + "/Lock".
const std::string kMenu = "MainMenu:MainMenuCanvas/SafeArea/Content/";

// The authored menu scene with the game's whole catalogue, reached the way a returning player
// reaches it (a stored token, a signed-in user in memory), touched through the real input path.
class MainMenuScreenTest : public ::testing::Test {
 protected:
  MainMenuScreenTest() {
    Tavrix::DataController::GetAll().clear();
    API::APIFactory::ResetForTesting();
    // Records the address and reports success, so no browser starts during the tests.
    harness.platform().urls().set_launcher([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    // The whole catalogue is registered because the tests leave the menu for other scenes and come
    // back.
    scenes::register_all_scenes(harness.scenes());
  }
  ~MainMenuScreenTest() override {
    Tavrix::DataController::GetAll().clear();
    API::APIFactory::ResetForTesting();
  }

  void Start() {
    API::UserProxy ana;
    ana.id = 4;
    ana.name = "Ana";
    Tavrix::DataController::Add(API::UserData(ana));
    API::TokenStore::ForPlatform().SaveToken("kept-token");
    harness.scenes().load_now("Splash", engine::LoadMode::Single);
    ASSERT_TRUE(ShowsScene("MainMenu"));
    // The screen's components start on its first frame.
    harness.advance_frames(2);
  }

  // Being the active scene is not enough: the fade must be fully clear and the foreground raycast
  // scene unloaded, so that a press may follow at once. Returns false if this does not happen
  // within the limit.
  bool ShowsScene(const std::string& name) {
    return harness.advance_until(
        [&] {
          auto* s = harness.scenes().active_scene();
          auto* fade = shell::FadeManager::instance;
          // The scene and the fade manager may both be absent early in loading, so each pointer is
          // tested before use.
          return s && s->name() == name && fade && fade->fadeBackground->alpha() <= 0.0f &&
                 !harness.scenes().is_loaded("RaycastCanvas_Foreground");
        },
        900);
  }

  engine::SceneObject* Lock(const std::string& button) {
    return harness.find(kMenu + button + "/Lock");
  }

  // Declaration order matters here. The capture is built before the harness and so sees its
  // start-up and outlasts it, while the driver holds on to the harness and must come after it.
  engine::log::LogCapture logs;
  engine::testing::Harness harness;
  engine::testing::UiDriver driver{harness};
  std::vector<std::string> opened;
};

TEST_F(MainMenuScreenTest, EveryReferenceIsSetAndTheGreetingNamesThePlayer) {
  Start();
  auto* ui = harness.component<screens::MainMenuUI>("MainMenu:MainMenuCanvas");
  ASSERT_NE(ui, nullptr);
  for (engine::Button* b : {ui->profileButton, ui->cafeButton, ui->totemButton, ui->stickerButton,
                            ui->digitalPrintButton, ui->facebookButton, ui->instagramButton,
                            ui->youtubeButton, ui->linkedinButton})
    EXPECT_NE(b, nullptr);
  EXPECT_NE(ui->allRewards, nullptr);
  auto* greeting = harness.component<engine::Label>(kMenu + "Greeting");
  ASSERT_NE(greeting, nullptr);
  EXPECT_EQ(greeting->text(), "Olá, Ana!");
  // The pointers above cover only the listed fields; the log check extends to any component that
  // reports a reference as not set.
  EXPECT_FALSE(logs.contains("is not set"));
}

TEST_F(MainMenuScreenTest, ClosedCollectionsShowALockAndTakeNoTouch) {
  Start();
  ASSERT_NE(Lock("StickerButton"), nullptr);
  EXPECT_TRUE(Lock("StickerButton")->active_self());
  EXPECT_TRUE(Lock("DigitalPrintButton")->active_self());
  // No collection entry was set before Start(), so both buttons are locked and the press itself
  // has to be refused.
  EXPECT_FALSE(driver.press(kMenu + "StickerButton")) << "locked";
  EXPECT_FALSE(driver.press(kMenu + "DigitalPrintButton")) << "locked";
  // Gives a scene change that was started by mistake time to show before the menu is checked.
  harness.advance_seconds(1.5);
  EXPECT_EQ(harness.scenes().active_scene()->name(), "MainMenu");
}

TEST_F(MainMenuScreenTest, OpenCollectionsLoseTheirLockAndLeadToTheirScreens) {
  // One opened entry is enough for each collection, and it has to be set before the menu starts.
  // The number in the key need not be the first one.
  harness.platform().settings().set_int("Sticker-4", 1);
  harness.platform().settings().set_int("DigitalPrints-5", 1);
  Start();
  EXPECT_FALSE(Lock("StickerButton")->active_self());
  EXPECT_FALSE(Lock("DigitalPrintButton")->active_self());
  ASSERT_TRUE(driver.press(kMenu + "StickerButton"));
  EXPECT_TRUE(ShowsScene("StickersDownload"));
}

TEST_F(MainMenuScreenTest, EachIconOpensItsPageThroughARealTouch) {
  Start();
  for (const char* button :
       {"FacebookButton", "InstagramButton", "YoutubeButton", "LinkedinButton"})
    EXPECT_TRUE(driver.press(kMenu + button)) << button;
  auto links = harness.platform().resources().load_json("settings/links");
  ASSERT_TRUE(links);
  // Comparing the full list proves that each press opened exactly one page, in the order pressed.
  EXPECT_EQ(opened, (std::vector<std::string>{
                        links->get_string("facebook"), links->get_string("instagram"),
                        links->get_string("youtube"), links->get_string("linkedin")}));
}

TEST_F(MainMenuScreenTest, GameCardsOpenTheirGamesOrComingSoonAndLeadBack) {
  Start();
  struct Case {
    const char* button;
    const char* scene;
    const char* back;  // the way back to the menu, under the scene
  };
  // Both cases share one running game, and each has to end on the menu because the next press
  // starts there. That is why the steps are ASSERTs.
  for (auto c :
       {Case{"TotemButton", "Game_Totem_Swipe", "TotemCanvas/SafeArea/Content/TitleBar/BackButton"},
        Case{"CafeButton", "Game_Cafe", "CafeCanvas/SafeArea/Content/TitleBar/BackButton"}}) {
    ASSERT_TRUE(driver.press(kMenu + c.button)) << c.button;
    ASSERT_TRUE(ShowsScene(c.scene)) << c.button;
    // The scene must hold the game itself, not the coming-soon screen.
    EXPECT_EQ(harness.find(std::string(c.scene) + ":ComingSoonCanvas"), nullptr) << c.scene;
    ASSERT_TRUE(driver.press(std::string(c.scene) + ":" + c.back)) << c.scene;
    ASSERT_TRUE(ShowsScene("MainMenu")) << c.scene;
  }
  ASSERT_TRUE(driver.press(kMenu + "ProfileButton"));
  EXPECT_TRUE(ShowsScene("Profile"));
}

}  // namespace

namespace {

// The comparisons are strict, so rectangles that only touch do not overlap: one from x 0 with
// width 100 and one starting at x 100 fail the test 100 < 100.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A phone of the reference size whose status and navigation bars take the top and bottom out
// of the safe area: the shortest content area the menu is laid out for.
TEST_F(MainMenuScreenTest, NothingOverlapsOnAShortSafeArea) {
  // Set before Start() so the menu is laid out for it from its first frame. Taking 120 off both
  // ends leaves 1920 - 240 = 1680 units of height.
  harness.platform().screen().set_safe_area({0, 120, 1080, 1920 - 120 - 120});
  Start();
  harness.advance_frames(2);
  const char* names[] = {"TotemButton",    "CafeButton",      "StickerButton", "DigitalPrintButton",
                         "FacebookButton", "InstagramButton", "YoutubeButton", "LinkedinButton"};
  std::vector<std::pair<std::string, engine::Rect>> rects;
  for (const char* name : names) {
    auto* rt = harness.component<engine::RectTransform>(kMenu + name);
    ASSERT_NE(rt, nullptr) << name;
    rects.emplace_back(name, rt->canvas_rect());
  }
  // Starting j at i + 1 compares each pair once and no rectangle with itself: 8 buttons give 28
  // pairs.
  for (std::size_t i = 0; i < rects.size(); ++i)
    for (std::size_t j = i + 1; j < rects.size(); ++j)
      EXPECT_FALSE(overlap(rects[i].second, rects[j].second))
          << rects[i].first << " overlaps " << rects[j].first;
}

}  // namespace
