#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/vec2.h"

namespace engine {
class Button;
class Image;
class Label;
class RectTransform;
class Scene;
class SceneObject;
}  // namespace engine

// Small builders shared by the authored scenes, so that every screen is put together from the
// same parts of the style sheet.
namespace scenes {

// A root canvas spanning the screen.
engine::SceneObject& make_canvas(engine::Scene& scene, std::string name, int sortingOrder = 0);

// A child rectangle of `size` whose pivot sits at `anchor` of the parent, moved by `position`.
engine::RectTransform& make_rect(engine::SceneObject& parent, std::string name, engine::Vec2 anchor,
                                 engine::Vec2 position, engine::Vec2 size);
// A child rectangle that fills its parent.
engine::RectTransform& make_stretched(engine::SceneObject& parent, std::string name);

// The night gradient behind the screens, filling the whole canvas.
engine::SceneObject& make_night_background(engine::SceneObject& canvas);
// The safe area (fitted to the screen's safe area), and inside it the content area 48 units in
// from each edge, which is returned.
engine::SceneObject& make_safe_content(engine::SceneObject& canvas);

engine::Image& add_image(engine::SceneObject& object, engine::Color color, float radius = 0);
engine::Label& add_label(engine::SceneObject& object, std::string text, float size, bool bold,
                         engine::Color color);
// A label child that fills its parent.
engine::Label& make_label(engine::SceneObject& parent, std::string name, std::string text,
                          float size, bool bold, engine::Color color);

// A primary (copper) button of button height with a centred bold label.
engine::Button& make_primary_button(engine::SceneObject& parent, std::string name, std::string text,
                                    engine::Vec2 anchor, engine::Vec2 position, float width);

// A modal panel: surface colour, large rounded corners and a soft shadow.
engine::RectTransform& make_panel(engine::SceneObject& parent, std::string name, engine::Vec2 size);

// A round badge with a bold symbol in it.
engine::RectTransform& make_badge(engine::SceneObject& parent, std::string name, std::string symbol,
                                  engine::Color color, engine::Vec2 anchor, engine::Vec2 position,
                                  float diameter);

}  // namespace scenes
