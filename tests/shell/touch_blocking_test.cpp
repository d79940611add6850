/*
 * Checks when a touch reaches a button on the screen below the shell's fades and modals. The
 * fixture adds a scene with one button that counts its clicks, and a single test walks through a
 * chain of situations, pressing the button in each.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "shell/fade_manager.h"
#include "shell/modal_manager.h"
#include "tests/shell/modal_fixture.h"

namespace shell_test {
namespace {

constexpr const char* kButton = "Buttons:Canvas/Button";

// A screen with one large button, touched through whatever the shell puts above it.
class TouchBlockingTest : public ModalTest {
 protected:
  // The base set-up comes first, and the additive load keeps whatever scenes it loaded in place.
  void SetUp() override {
    ModalTest::SetUp();
    harness.scenes().register_builder("Buttons", [this](engine::Scene& s) {
      engine::SceneObject& canvas = s.create_object("Canvas");
      canvas.add_component<engine::RectTransform>();
      canvas.add_component<engine::Canvas>();
      engine::RectTransform& rt = engine::add_ui_child(canvas, "Button");
      rt.size_delta = {600, 300};
      rt.object().add_component<engine::Image>();
      rt.object().add_component<engine::Button>().add_listener([this] { ++clicks; });
    });
    harness.scenes().load_now("Buttons", engine::LoadMode::Additive);
    step();
  }
  int clicks = 0;
};

// The cases are one continuous story, not independent: each starts where the one before left off,
// so they cannot be reordered or run alone. A 0.5 s fade is 30 frames; 10 frames in it is still
// running, and the next case's 30 more take it past its end.
TEST_F(TouchBlockingTest, TheScreenTakesTouchesOnlyWhenNoTransitionCoversIt) {
  struct Case {
    const char* situation;
    std::function<void()> arrange;
    bool reaches;
  };
  const std::vector<Case> cases = {
      {"idle", [] {}, true},
      {"fading out",
       [this] {
         shell::FadeManager::FadeOut(0.5f);
         step(10);
       },
       false},
      {"covered, between fades (the overlay itself lets touches through)", [this] { step(30); },
       true},
      {"fading in",
       [this] {
         shell::FadeManager::FadeIn(0.5f);
         step(10);
       },
       false},
      {"after the fade", [this] { step(30); }, true},
      {"modal loading",
       [this] {
         shell::ModalManager::OpenModal("Modal_Loading");
         step(2);
       },
       false},
      {"modal open over it (the backdrop catches)", [this] { step(60); }, false},
      {"modal closed", [this] { close_and_settle("Modal_Loading"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    c.arrange();
    // Read after arrange(), so that only this press is counted.
    const int before = clicks;
    EXPECT_EQ(ui->press(kButton), c.reaches);
    EXPECT_EQ(clicks - before, c.reaches ? 1 : 0);
  }
}

}  // namespace
}  // namespace shell_test
