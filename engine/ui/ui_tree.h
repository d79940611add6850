#pragma once

#include <vector>

#include "engine/core/vec2.h"
#include "engine/platform/rect.h"

namespace engine {

class Canvas;
class Component;
class Graphic;
class SceneObject;
class Shadow;

// One thing to draw, in drawing order.
struct UiDrawItem {
  const Graphic* graphic = nullptr;  // set for images, raw images and labels
  const Shadow* shadow = nullptr;    // set for shadows
  Rect rect{};                       // canvas units, every scale applied
  Vec2 scale{1, 1};                  // canvas units per local unit
  float alpha = 1;                   // groups' alpha product
  bool touchable = false;            // catches touches and no group above stops them
  bool clipped = false;
  Rect clip{};  // canvas units, when clipped
};

// Walks the live scenes' user-interface trees.
class UiTree {
 public:
  // Root canvases of every live scene, bottom first: by sorting order, then by scene and
  // hierarchy order.
  static std::vector<Canvas*> canvases_in_draw_order();
  // Everything a canvas draws, in order (parents before children, shadows before graphics).
  static void collect(const Canvas& canvas, std::vector<UiDrawItem>& out);
  // Runs layout groups and size fitters under every live canvas.
  static void rebuild_all_layouts();
  // The topmost touch target at a canvas point, or null.
  static const Graphic* hit_test(Vec2 canvas_point);
};

}  // namespace engine
