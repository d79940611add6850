#pragma once

#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"

namespace engine::ui_test {

// A canvas root object in a scene.
inline SceneObject& make_canvas(Scene& scene, const std::string& name, int order = 0) {
  SceneObject& root = scene.create_object(name);
  root.add_component<RectTransform>();
  root.add_component<Canvas>().set_sorting_order(order);
  return root;
}

// A child rectangle at a canvas position (bottom-left corner x, y) and size, anchored to the
// parent's bottom-left corner.
inline RectTransform& place(SceneObject& parent, const std::string& name, float x, float y, float w,
                            float h) {
  RectTransform& rt = add_ui_child(parent, name);
  rt.anchor_min = rt.anchor_max = {0, 0};
  rt.pivot = {0, 0};
  rt.anchored_position = {x, y};
  rt.size_delta = {w, h};
  return rt;
}

inline Image& image_at(SceneObject& parent, const std::string& name, float x, float y, float w,
                       float h, Color c = Color::white()) {
  Image& img = place(parent, name, x, y, w, h).object().add_component<Image>();
  img.color = c;
  return img;
}

// Registers a builder and loads it at once as the only scene.
inline Scene* load(testing::Harness& h, const std::string& name, std::function<void(Scene&)> b,
                   LoadMode mode = LoadMode::Single) {
  h.scenes().register_builder(name, std::move(b));
  return h.scenes().load_now(name, mode);
}

}  // namespace engine::ui_test
