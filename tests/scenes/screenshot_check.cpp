/*
 * Holds the geometry checks that scene tests share, on canvas rectangles in a space of 1080 by
 * 1920. One check saves a picture and then holds visible labels and pictures of the live scenes
 * against the safe area; the other compares the drawn rectangles of an object's direct children
 * pair by pair. Both leave out disabled graphics and labels without text, and a bad rectangle is
 * reported without ending the check.
 */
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

// Each edge may stick out by half a unit, which absorbs rounding. The phone's safe area runs from
// y 96 to 1800, so a box ending at 1800.4 passes and one ending at 1801 fails.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// Backgrounds that fill the whole canvas on purpose are not content.
bool fills_canvas(const engine::Rect& r) {
  // Only the size counts, with one unit of tolerance: 1079 by 1919 is full wherever it lies.
  return r.width >= 1080 - 1 && r.height >= 1920 - 1;
}

// Off the canvas altogether (a carousel's other pages): not on screen, so nothing to check.
bool off_canvas(const engine::Rect& r) {
  return r.x >= 1080 || r.x + r.width <= 0 || r.y >= 1920 || r.y + r.height <= 0;
}

// What an object draws or takes touches with: the rectangles of its active graphics.
std::vector<engine::Rect> drawn(engine::SceneObject& object) {
  std::vector<engine::Graphic*> graphics;
  object.collect_components_in_children(graphics);
  std::vector<engine::Rect> out;
  for (engine::Graphic* g : graphics) {
    if (!g->is_active_and_enabled() || !g->rect_transform()) continue;
    // An empty label still has a rectangle but paints nothing, so it may lie over a neighbour.
    if (auto* label = dynamic_cast<engine::Label*>(g); label && label->text().empty()) continue;
    out.push_back(g->rect_transform()->canvas_rect());
  }
  return out;
}

// One axis without overlap is enough. Spans of 0 to 100 and 99.6 to 200 are apart, since 100 <=
// 99.6 + 0.5; a second span starting at 99 is not, and leaves the other axis to decide.
bool apart(const engine::Rect& a, const engine::Rect& b) {
  constexpr float kSlack = 0.5f;  // edges that meet are apart
  return a.x + a.width <= b.x + kSlack || b.x + b.width <= a.x + kSlack ||
         a.y + a.height <= b.y + kSlack || b.y + b.height <= a.y + kSlack;
}

}  // namespace

void expect_parts_apart(engine::testing::Harness& harness, const std::string& path) {
  engine::SceneObject* parent = harness.find(path);
  ASSERT_NE(parent, nullptr) << path;
  const auto& parts = parent->children();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i]->active_in_hierarchy()) continue;
    // Starting at i + 1 visits each pair once and never sets a part against itself. Graphics
    // within one part may overlap, as a caption does on its button.
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      if (!parts[j]->active_in_hierarchy()) continue;
      for (const engine::Rect& a : drawn(*parts[i]))
        for (const engine::Rect& b : drawn(*parts[j]))
          EXPECT_TRUE(apart(a, b))
              << path << ": " << parts[i]->name() << " at " << a.x << "," << a.y << " " << a.width
              << "x" << a.height << " and " << parts[j]->name() << " at " << b.x << "," << b.y
              << " " << b.width << "x" << b.height;
    }
  }
}

void expect_screenshot(engine::testing::Harness& harness, engine::testing::UiDriver& ui,
                       const std::string& name, engine::Rect safe) {
  const auto file = engine::testing::UiDriver::screenshot_path(name + ".png");
  ASSERT_TRUE(ui.screenshot(file)) << file;
  // The blank check reads the renderer's pixels, so it has to follow the screenshot.
  EXPECT_FALSE(engine::testing::is_blank(ui.renderer().pixels())) << name;
  for (engine::Scene* scene : harness.scenes().live_scenes()) {
    std::vector<engine::Graphic*> graphics;
    for (const auto& root : scene->roots()) root->collect_components_in_children(graphics);
    for (engine::Graphic* g : graphics) {
      if (!g->is_active_and_enabled()) continue;
      auto* label = dynamic_cast<engine::Label*>(g);
      if (label && label->text().empty()) continue;
      auto* image = dynamic_cast<engine::Image*>(g);
      // An image without a texture is passed over, so a plain panel may reach under the phone's
      // bars. A raw image is checked whether or not it has a texture.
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
