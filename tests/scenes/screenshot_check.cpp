#include "tests/scenes/screenshot_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/ui_renderer.h"
#include "engine/testing/frame_checks.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"

namespace scenes_test {

namespace {

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// Backgrounds that fill the whole canvas on purpose are not content.
bool fills_canvas(const engine::Rect& r) {
  return r.width >= 1080 - 1 && r.height >= 1920 - 1;
}

// Off the canvas altogether (a carousel's other pages): not on screen, so nothing to check.
bool off_canvas(const engine::Rect& r) {
  return r.x >= 1080 || r.x + r.width <= 0 || r.y >= 1920 || r.y + r.height <= 0;
}

}  // namespace

void expect_screenshot(engine::testing::Harness& harness, engine::testing::UiDriver& ui,
                       const std::string& name, engine::Rect safe) {
  const auto file = engine::testing::UiDriver::screenshot_path(name + ".png");
  ASSERT_TRUE(ui.screenshot(file)) << file;
  EXPECT_FALSE(engine::testing::is_blank(ui.renderer().pixels())) << name;
  for (engine::Scene* scene : harness.scenes().live_scenes()) {
    std::vector<engine::Graphic*> graphics;
    for (const auto& root : scene->roots()) root->collect_components_in_children(graphics);
    for (engine::Graphic* g : graphics) {
      if (!g->is_active_and_enabled()) continue;
      auto* label = dynamic_cast<engine::Label*>(g);
      if (label && label->text().empty()) continue;
      auto* image = dynamic_cast<engine::Image*>(g);
      if (!label && !(image && image->texture) && !dynamic_cast<engine::RawImage*>(g)) continue;
      engine::RectTransform* rt = g->rect_transform();
      if (!rt) continue;
      const engine::Rect box = rt->canvas_rect();
      if (fills_canvas(box) || off_canvas(box) || box.width <= 0 || box.height <= 0) continue;
      EXPECT_TRUE(inside(box, safe)) << name << ": " << g->object().path() << " at " << box.x << ","
                                     << box.y << " " << box.width << "x" << box.height;
    }
  }
}

}  // namespace scenes_test
