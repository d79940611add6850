/*
 * Sets up the scenes that modal tests run on and turns the manager's callback-based open and close
 * into calls that return once the work is done. Scene builders are registered first, then the
 * managers boot, then the plain screen is loaded beside them. The settle helpers step frames until
 * the manager's callback sets a shared flag, and they fail after 200 frames.
 */
#include "tests/shell/modal_fixture.h"

#include <memory>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "shell/modal_controller.h"
#include "shell/modal_manager.h"
#include "shell/modal_ui.h"
#include "shell/raycast_canvas_manager.h"

namespace shell_test {

void ModalTest::SetUp() {
  harness.scenes().register_builder("TwoCanvasModal", [](engine::Scene& scene) {
    engine::SceneObject& first = scene.create_object("First");
    first.add_component<engine::RectTransform>();
    // Both canvases start at order 5, so the orders the manager hands out are visible as a change
    // on each.
    first.add_component<engine::Canvas>().set_sorting_order(5);
    engine::RectTransform& panel = engine::add_ui_child(first, "Panel");
    auto& ui = first.add_component<shell::ModalUI>(&panel);
    first.add_component<shell::ModalController>(&ui);
    engine::SceneObject& second = scene.create_object("Second");
    second.add_component<engine::RectTransform>();
    second.add_component<engine::Canvas>().set_sorting_order(5);
  });
  harness.scenes().register_builder("Screen", [](engine::Scene& scene) {
    engine::SceneObject& root = scene.create_object("Canvas");
    root.add_component<engine::RectTransform>();
    root.add_component<engine::Canvas>().set_sorting_order(7);
  });
  boot();
  harness.scenes().load_now("Screen", engine::LoadMode::Additive);
}

void ModalTest::open_and_settle(const std::string& name, std::function<void()> onComplete) {
  // Shared, because a callback may run again after this returns (a modal opened twice).
  auto done = std::make_shared<bool>(false);
  shell::ModalManager::OpenModal(name, true, [done, onComplete] {
    *done = true;
    if (onComplete) onComplete();
  });
  ASSERT_TRUE(harness.advance_until([&] { return *done; }, 200)) << "open of " << name;
}

void ModalTest::close_and_settle(const std::string& name, std::function<void()> onClose) {
  auto done = std::make_shared<bool>(false);
  shell::ModalManager::CloseModal(name, false, true, [done, onClose] {
    *done = true;
    if (onClose) onClose();
  });
  ASSERT_TRUE(harness.advance_until([&] { return *done; }, 200)) << "close of " << name;
  // The callback can come before the unloads have finished; one more frame removes the scenes
  // before the caller looks.
  step();
}

bool ModalTest::blocker_wanted() const {
  // This is the flag, which changes within the open or close call. The blocker's scene follows
  // some frames later, so the two can differ for a while.
  return shell::RaycastCanvasManager::instance->isSceneOpen;
}

engine::Canvas* ModalTest::canvas(const std::string& path) {
  return harness.component<engine::Canvas>(path);
}

}  // namespace shell_test
