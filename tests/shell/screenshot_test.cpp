#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "api/account/user_data.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/render/ui_renderer.h"
#include "engine/testing/frame_checks.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/data_controller.h"
#include "shell/modal_manager.h"
#include "shell/notification.h"
#include "tests/shell/modal_fixture.h"

namespace shell_test {
namespace {

// A phone-like screen: 1080 x 1920 with a status bar and a navigation bar taken out of the
// safe area, so that anything drawn under them would be caught.
constexpr engine::Rect kSafeArea{0, 96, 1080, 1920 - 96 - 120};

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

class ScreenshotTest : public ModalTest {
 protected:
  void SetUp() override {
    harness.platform().screen().set_safe_area(kSafeArea);
    ModalTest::SetUp();
  }

  // Draws the frame, saves it and checks that it is a picture (not one flat colour) and that
  // every visible text lies inside the screen's safe area and inside its own box.
  void shoot(const std::string& name, int minColours) {
    const auto file = engine::testing::UiDriver::screenshot_path("shell/" + name + ".png");
    ASSERT_TRUE(ui->screenshot(file)) << file;
    const engine::PixelView px = ui->renderer().pixels();
    ASSERT_FALSE(engine::testing::is_blank(px)) << name;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < px.height; y += 7)
      for (int x = 0; x < px.width; x += 7) {
        const std::uint8_t* p = px.row(y) + x * 4;
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
      }
    EXPECT_GE(static_cast<int>(colours.size()), minColours) << name << " looks blank";

    int texts = 0;
    for (engine::Scene* scene : harness.scenes().live_scenes()) {
      std::vector<engine::Label*> labels;
      for (const auto& root : scene->roots()) root->collect_components_in_children(labels);
      for (engine::Label* label : labels) {
        if (!label->is_active_and_enabled() || label->text().empty()) continue;
        engine::RectTransform* rt = label->rect_transform();
        ASSERT_NE(rt, nullptr);
        ++texts;
        const engine::Rect box = rt->canvas_rect();
        EXPECT_TRUE(inside(box, kSafeArea))
            << name << ": '" << label->text() << "' at " << box.x << "," << box.y << " "
            << box.width << "x" << box.height;
        const auto& layout = label->layout();
        EXPECT_LE(layout.width, rt->size().x + 0.5f) << label->text() << " runs past its box";
        EXPECT_LE(layout.height, rt->size().y + 0.5f) << label->text() << " runs past its box";
      }
    }
    EXPECT_GT(texts, 0) << name << " shows no text";
  }
};

TEST_F(ScreenshotTest, Splash) {
  harness.scenes().load_now("Splash", engine::LoadMode::Single);
  step(90);  // past the 1 s fade-in
  ASSERT_TRUE(loaded("Splash"));
  ASSERT_EQ(overlay_alpha(), 0.0f);
  shoot("splash", 40);
}

TEST_F(ScreenshotTest, NotificationOverTheLoginScreen) {
  harness.scenes().load_now("Login", engine::LoadMode::Single);
  Tavrix::DataController::Add(
      shell::Notification{"PÔSTER INCORRETO! PROCURE O PÔSTER NÚMERO 3 NO MAPA DA ROTA."});
  open_and_settle("Modal_Notification");
  step(40);  // the backdrop's 1 s fade ends after the panel's
  shoot("notification", 40);
}

TEST_F(ScreenshotTest, LoadingOverTheMainMenu) {
  // A signed-in player in memory, so the menu does not run (and close) a loading modal of its
  // own while this one is shown.
  Tavrix::DataController::Add(API::UserData());
  harness.scenes().load_now("MainMenu", engine::LoadMode::Single);
  open_and_settle("Modal_Loading");
  step(40);
  shoot("loading", 30);
  Tavrix::DataController::Remove<API::UserData>();
}

TEST_F(ScreenshotTest, WrongAnswerOverTheMainMenu) {
  harness.scenes().load_now("MainMenu", engine::LoadMode::Single);
  open_and_settle("Modal_WrongAnswer");
  step(40);
  shoot("wrong_answer", 30);
}

TEST_F(ScreenshotTest, LoginAndMainMenuPlaceholders) {
  for (const char* screen : {"Login", "MainMenu"}) {
    harness.scenes().load_now(screen, engine::LoadMode::Single);
    step();
    shoot(std::string("screen_") + screen, 20);
  }
}

}  // namespace
}  // namespace shell_test
