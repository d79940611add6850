/*
 * Provides the building blocks of the authored screens: canvases, rectangles, images, labels,
 * buttons, panels and badges. The make functions create a new object, while the add functions put
 * a component on an existing one, and the larger parts are composed from these. A canvas comes
 * first, then its background and safe content, and the screen's own parts go into the returned
 * content object. Results are references into the scene, so callers can adjust any property
 * afterwards.
 */
#include "scenes/ui_kit.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "engine/ui/ui_object.h"
#include "scenes/style.h"
#include "shell/safe_area_ui.h"

namespace scenes {

engine::SceneObject& make_canvas(engine::Scene& scene, std::string name, int sortingOrder) {
  engine::SceneObject& root = scene.create_object(std::move(name));
  root.add_component<engine::RectTransform>();
  root.add_component<engine::Canvas>().set_sorting_order(sortingOrder);
  return root;
}

// Using one value for both anchors and the pivot means the position is measured from the matching
// edge or centre. With anchor {0.5, 1} and position {0, -168} the top edge lies 168 below the
// parent's top; with {0.5, 0.5} the position moves the centre.
engine::RectTransform& make_rect(engine::SceneObject& parent, std::string name, engine::Vec2 anchor,
                                 engine::Vec2 position, engine::Vec2 size) {
  engine::RectTransform& rt = engine::add_ui_child(parent, std::move(name));
  rt.anchor_min = anchor;
  rt.anchor_max = anchor;
  rt.pivot = anchor;
  rt.anchored_position = position;
  rt.size_delta = size;
  return rt;
}

engine::RectTransform& make_stretched(engine::SceneObject& parent, std::string name) {
  engine::RectTransform& rt = engine::add_ui_child(parent, std::move(name));
  rt.stretch_to_parent();
  return rt;
}

engine::SceneObject& make_night_background(engine::SceneObject& canvas) {
  engine::RectTransform& rt = make_stretched(canvas, "Background");
  engine::Image& image = add_image(rt.object(), style::kNightTop);
  image.gradient_bottom = style::kNightBottom;
  // The background covers the whole canvas, so it must not take touches.
  image.catches_touches = false;
  return rt.object();
}

engine::SceneObject& make_safe_content(engine::SceneObject& canvas) {
  engine::RectTransform& safe = make_stretched(canvas, "SafeArea");
  safe.object().add_component<shell::SafeAreaUI>();
  engine::RectTransform& content = make_stretched(safe.object(), "Content");
  // On a stretched rectangle the size is relative to the parent, so -96 on each axis makes it 48
  // smaller per side: a safe area 1080 wide gives content 984 wide.
  content.size_delta = {-2 * style::kSafeMargin, -2 * style::kSafeMargin};
  return content.object();
}

// Leaves touch handling at the component's default; decorative callers switch catches_touches off
// themselves.
engine::Image& add_image(engine::SceneObject& object, engine::Color color, float radius) {
  engine::Image& image = object.add_component<engine::Image>();
  image.color = color;
  image.corner_radius = radius;
  return image;
}

engine::Label& add_label(engine::SceneObject& object, std::string text, float size, bool bold,
                         engine::Color color) {
  engine::Label& label = object.add_component<engine::Label>(std::move(text));
  label.font_size = size;
  label.bold = bold;
  label.color = color;
  // A floor for labels that size themselves; it matters once auto_size is turned on, as the
  // primary button does.
  label.min_font_size = style::kCaptionSize;
  return label;
}

engine::Label& make_label(engine::SceneObject& parent, std::string name, std::string text,
                          float size, bool bold, engine::Color color) {
  engine::RectTransform& rt = make_stretched(parent, std::move(name));
  return add_label(rt.object(), std::move(text), size, bold, color);
}

engine::Button& make_primary_button(engine::SceneObject& parent, std::string name, std::string text,
                                    engine::Vec2 anchor, engine::Vec2 position, float width) {
  engine::RectTransform& rt =
      make_rect(parent, std::move(name), anchor, position, {width, style::kButtonHeight});
  add_image(rt.object(), style::kPrimary, style::kButtonRadius);
  engine::Button& button = rt.object().add_component<engine::Button>();
  button.pressed_tint = style::kPrimaryPressedTint;
  button.disabled_color = style::kDisabled;
  engine::Label& label = make_label(rt.object(), "Label", std::move(text), style::kButtonSize, true,
                                    style::kInkOnBackground);
  // Lets a long caption shrink from 48 towards the 34 floor instead of outgrowing the button.
  label.auto_size = true;
  return button;
}

engine::RectTransform& make_panel(engine::SceneObject& parent, std::string name,
                                  engine::Vec2 size) {
  engine::RectTransform& rt = make_rect(parent, std::move(name), {0.5f, 0.5f}, {}, size);
  engine::Shadow& shadow = rt.object().add_component<engine::Shadow>();
  shadow.color = style::kShadow;
  // Negative y drops the shadow below the panel.
  shadow.offset = {0, -16};
  shadow.blur = 40;
  add_image(rt.object(), style::kSurface, style::kPanelRadius);
  return rt;
}

engine::RectTransform& make_badge(engine::SceneObject& parent, std::string name, std::string symbol,
                                  engine::Color color, engine::Vec2 anchor, engine::Vec2 position,
                                  float diameter) {
  engine::RectTransform& rt =
      make_rect(parent, std::move(name), anchor, position, {diameter, diameter});
  // A radius of half the side makes the square a circle: a diameter of 100 gives radius 50 and a
  // symbol of size 56.
  add_image(rt.object(), color, diameter / 2).catches_touches = false;
  make_label(rt.object(), "Symbol", std::move(symbol), diameter * 0.56f, true,
             style::kInkOnBackground);
  return rt;
}

}  // namespace scenes
