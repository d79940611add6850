#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/platform/rect.h"
#include "engine/ui/rect_transform.h"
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
    harness.platform().screen().set_safe_area(scenes_test::kPhoneSafeArea);
    harness.platform().settings().set_int(TotemController::kCurrentCharacterKey, 2);
    harness.platform().settings().set_int(TotemController::QuestionsKey(2), 2);
    harness.scenes().load_now("Game_Totem_Swipe", engine::LoadMode::Additive);
    step(3);
    ui_ = harness.component<TotemUI>("Game_Totem_Swipe:TotemCanvas");
    controller_ = harness.component<TotemController>("Game_Totem_Swipe:TotemCanvas");
    ASSERT_TRUE(ui_ && controller_);
  }
  void Show(TotemScreen screen) {
    ui_->SelectScreen(screen, true);
    step(3);
  }
  // The parts laid out side by side on a screen (direct children of `path`, each with all
  // that it draws around it) do not cover one another.
  void ExpectNoOverlaps(const std::string& path) {
    engine::SceneObject* parent = harness.find(path);
    ASSERT_NE(parent, nullptr) << path;
    const auto& parts = parent->children();
    for (std::size_t i = 0; i < parts.size(); ++i)
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        const engine::Rect a = Bounds(*parts[i]);
        const engine::Rect b = Bounds(*parts[j]);
        const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                           b.y + b.height <= a.y;
        EXPECT_TRUE(apart) << parts[i]->name() << " and " << parts[j]->name();
      }
  }
  // The canvas rectangle around an object and its active descendants.
  static engine::Rect Bounds(engine::SceneObject& object) {
    std::vector<engine::RectTransform*> rects;
    object.collect_components_in_children(rects);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::RectTransform* rt : rects) {
      if (!rt->object().active_in_hierarchy()) continue;
      const engine::Rect r = rt->canvas_rect();
      x0 = std::min(x0, r.x);
      y0 = std::min(y0, r.y);
      x1 = std::max(x1, r.x + r.width);
      y1 = std::max(y1, r.y + r.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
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
  swipe->NextScreen();
  step(3);
  scenes_test::expect_screenshot(harness, *ui, "route/phone_quiz_answers");
}

}  // namespace
