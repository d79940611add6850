/*
 * Loads the poster route's scene into the modal test harness under a phone's safe area and checks
 * its screens by picture and by geometry. The settings are stored before the scene loads, and the
 * two components found on its canvas are kept for the test to drive. The test shows two screens,
 * opens the quiz and then turns the quiz's carousel, letting frames pass after each change before
 * it measures anything.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "games/poster_route/totem_controller.h"
#include "games/poster_route/totem_ui.h"
#include "shell/swipe.h"
#include "tests/scenes/screenshot_check.h"
#include "tests/shell/modal_fixture.h"

namespace {

const std::string kScreens = "Game_Totem_Swipe:TotemCanvas/SafeArea/Content/Screens/";

// The route's screens on a phone whose bars take the top and bottom of the screen: every
// text and picture stays inside the safe area, the quiz's two pages included.
class PosterRouteLayoutTest : public shell_test::ModalTest {
 protected:
  void SetUp() override {
    ModalTest::SetUp();
    // The safe area and both settings go in before load_now, so the scene already finds them when
    // its first frames run.
    harness.platform().screen().set_safe_area(scenes_test::kPhoneSafeArea);
    harness.platform().settings().set_int(TotemController::kCurrentCharacterKey, 2);
    harness.platform().settings().set_int(TotemController::QuestionsKey(2), 2);
    harness.scenes().load_now("Game_Totem_Swipe", engine::LoadMode::Additive);
    step(3);
    ui_ = harness.component<TotemUI>("Game_Totem_Swipe:TotemCanvas");
    controller_ = harness.component<TotemController>("Game_Totem_Swipe:TotemCanvas");
    // A fatal failure in SetUp keeps the test body from running, which is why the body uses both
    // pointers unchecked.
    ASSERT_TRUE(ui_ && controller_);
  }
  void Show(TotemScreen screen) {
    ui_->SelectScreen(screen, true);
    step(3);
  }
  void ExpectNoOverlaps(const std::string& path) { scenes_test::expect_parts_apart(harness, path); }
  TotemUI* ui_ = nullptr;
  TotemController* controller_ = nullptr;
};

TEST_F(PosterRouteLayoutTest, EveryScreenFitsAPhonesSafeArea) {
  Show(TotemScreen::GoToPoster);
  scenes_test::expect_screenshot(harness, *ui, "route/phone_go_to_poster");
  ExpectNoOverlaps(kScreens + "GoToPoster");
  Show(TotemScreen::SelectCharacter);
  step(30);  // the highlights settle
  scenes_test::expect_screenshot(harness, *ui, "route/phone_select_character");
  ExpectNoOverlaps(kScreens + "SelectCharacter");

  controller_->OpenQuiz(true);
  step(3);
  scenes_test::expect_screenshot(harness, *ui, "route/phone_quiz_question");
  ExpectNoOverlaps(kScreens + "Quiz/Pyrelle-2");
  auto* swipe = harness.component<shell::Swipe>(kScreens + "Quiz/Pyrelle-2/Carousel");
  ASSERT_NE(swipe, nullptr);
  // A page beyond the canvas edge is skipped by the screenshot check, so the answers are measured
  // only once the carousel has brought them in.
  swipe->NextScreen();
  step(3);
  scenes_test::expect_screenshot(harness, *ui, "route/phone_quiz_answers");
}

}  // namespace
