/*
 * Measures text and layout on the game's own scenes. One fixture compares a label's laid-out size
 * with its rectangle, for the authored texts of a list of scenes and for notices put one after
 * another into the notification panel, and also compares the drawn size of two captions. The other
 * is parameterised by scene name and runs the shared screenshot and overlap checks under a phone's
 * safe area. Frames pass after each load before any rectangle is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "rewards/digital_prints_download_controller.h"
#include "rewards/stickers_download_controller.h"
#include "scenes/style.h"
#include "screens/account/account_messages.h"
#include "screens/main_menu/outside_pages.h"
#include "tests/scenes/screenshot_check.h"
#include "tests/shell/modal_fixture.h"

namespace {

namespace messages = screens::account_messages;

class TextFitTest : public shell_test::ModalTest {
 protected:
  engine::Scene* Open(const std::string& name) {
    engine::Scene* scene = harness.scenes().load_now(name, engine::LoadMode::Additive);
    step(3);
    return scene;
  }
  // Text that runs past its rectangle (wider, or more lines than it is tall), with why.
  static std::string Overflow(const engine::Label& label) {
    // Half a unit of slack takes up rounding: a box 300 wide accepts a layout of 300.5 and refuses
    // 301. The result is a description and not a bool, so that comparing it with "" prints the
    // path, the text and both sizes on failure.
    constexpr float kSlack = 0.5f;
    const engine::TextLayout& layout = label.layout();
    const engine::Vec2 box = label.rect_transform()->size();
    if (layout.width <= box.x + kSlack && layout.height <= box.y + kSlack) return "";
    return label.object().path() + " '" + label.text() + "': " + std::to_string(layout.width) +
           "x" + std::to_string(layout.height) + " in " + std::to_string(box.x) + "x" +
           std::to_string(box.y);
  }
};

// Every text the screens author, hidden pages and closed questions included, fits its box.
TEST_F(TextFitTest, EveryAuthoredTextFitsItsBox) {
  for (const char* name :
       {"Splash", "Login", "Register", "RecoverPassword", "Profile", "MainMenu", "Game_Totem_Swipe",
        "Game_TotemScan", "Game_Cafe", "StickersDownload", "DigitalPrintsDownload",
        "Modal_Notification", "Modal_Loading", "Modal_Reward", "Modal_WrongAnswer"}) {
    SCOPED_TRACE(name);
    engine::Scene* scene = Open(name);
    ASSERT_NE(scene, nullptr);
    std::vector<engine::Label*> labels;
    // Labels are taken without asking whether they are active, which is what brings the hidden
    // pages in.
    for (const auto& root : scene->roots()) root->collect_components_in_children(labels);
    // With no labels found, the loop below would pass without checking anything.
    EXPECT_FALSE(labels.empty());
    for (const engine::Label* label : labels) EXPECT_EQ(Overflow(*label), "");
    // Scenes are loaded additively, so each one is unloaded before the next to keep them from
    // piling up.
    harness.scenes().unload_async(name);
    step(2);
  }
}

// The game's notices wrap inside the notification panel and stay readable (caption size at
// least), the longest ones included.
TEST_F(TextFitTest, EveryNoticeFitsTheNotificationPanel) {
  ASSERT_NE(Open("Modal_Notification"), nullptr);
  auto* message = harness.component<engine::Label>(
      "Modal_Notification:ModalCanvas/SafeArea/Content/Panel/Message");
  ASSERT_NE(message, nullptr);
  // The first four texts are written out here; the others come from shared constants, so a
  // reworded constant is measured without a change to this list.
  const std::vector<std::string> notices = {
      "PARABÉNS!\n\nVOCÊ CONCLUIU ESTA ROTA. AGORA JOGUE COM OUTROS PERSONAGENS PARA DESBLOQUEAR "
      "NOVOS STICKERS.",
      "PARABÉNS!\n\nVOCÊ CONCLUIU ESTE GAME. AGORA VÁ AO STAND DO MORVAIN PARA DESBLOQUEAR NOVOS "
      "STICKERS.",
      "PÔSTER INCORRETO!",
      "NÃO FOI POSSÍVEL CARREGAR A ROTA. TENTE NOVAMENTE MAIS TARDE.",
      messages::kDefaultError,
      messages::kInvalidCredentials,
      messages::kCreateUserError,
      messages::kInvalidEmail,
      messages::kWrongCode,
      messages::kPasswordMismatch,
      messages::kPasswordChanged,
      messages::kProfileSaved,
      messages::kComingSoon,
      screens::outside_pages::kCannotOpen,
      StickersDownloadController::kSuccessMessage,
      StickersDownloadController::kFailureMessage,
      DigitalPrintsDownloadController::kLockedMessage,
      DigitalPrintsDownloadController::kSavedMessage,
      DigitalPrintsDownloadController::kFailedMessage,
  };
  for (const std::string& notice : notices) {
    SCOPED_TRACE(notice);
    // One label serves all the notices, and its layout is read straight after the text is set,
    // with no frame in between.
    message->set_text(notice);
    EXPECT_EQ(Overflow(*message), "");
    // Fitting is not enough by itself, since a text could fit by being drawn very small; this sets
    // the lower bound.
    EXPECT_GE(message->layout().font_size, scenes::style::kCaptionSize);
  }
}

// The two collection buttons sit side by side: their captions are drawn at one size, though
// one takes two lines.
TEST_F(TextFitTest, TheCollectionButtonsCaptionsMatch) {
  ASSERT_NE(Open("MainMenu"), nullptr);
  const std::string content = "MainMenu:MainMenuCanvas/SafeArea/Content/";
  auto* stickers = harness.component<engine::Label>(content + "StickerButton/Label");
  auto* prints = harness.component<engine::Label>(content + "DigitalPrintButton/Label");
  ASSERT_TRUE(stickers && prints);
  // Compares the size that the layout arrived at, which is what the player sees, and not a size
  // set on the label.
  EXPECT_FLOAT_EQ(stickers->layout().font_size, prints->layout().font_size);
}

}  // namespace

namespace {

// Each screen on a phone whose bars take the screen's ends: everything inside the safe area,
// and the parts of the screen's column apart from one another.
class PhoneLayoutTest : public shell_test::ModalTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(PhoneLayoutTest, TheScreenFitsAPhonesSafeArea) {
  // Set before the scene loads, so its first layout already keeps clear of the bars.
  harness.platform().screen().set_safe_area(scenes_test::kPhoneSafeArea);
  const std::string name = GetParam();
  ASSERT_NE(harness.scenes().load_now(name, engine::LoadMode::Additive), nullptr);
  step(3);
  engine::Scene* scene = harness.scenes().find_scene(name);
  // The canvas name cannot be derived from the scene's: StickersDownload has StickersCanvas, while
  // MainMenu has MainMenuCanvas. It is read from the first root, so the canvas must stay the first
  // root of each scene listed below.
  const std::string canvas = scene->roots().front()->name();
  scenes_test::expect_screenshot(harness, *ui, "phone/" + name);
  scenes_test::expect_parts_apart(harness, name + ":" + canvas + "/SafeArea/Content");
}

// Each name becomes a test of its own and also names its picture, such as phone/Login.
INSTANTIATE_TEST_SUITE_P(Screens, PhoneLayoutTest,
                         ::testing::Values("Login", "Register", "RecoverPassword", "Profile",
                                           "MainMenu", "StickersDownload",
                                           "DigitalPrintsDownload"));

}  // namespace
