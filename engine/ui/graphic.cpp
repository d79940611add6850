/*
 * Works out a graphic's final colour from its base colour and state looks.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Color Graphic::drawn_color() const {
  // Replacement comes first, then tint, then grey, whose alpha follows the tinted colour.
  Color c = state_color ? *state_color : color;
  c = {c.r * state_tint.r, c.g * state_tint.g, c.b * state_tint.b, c.a * state_tint.a};
  if (state_grey > 0) {
    static const Color kGrey = Color::hex("#8A7F92");
    c = lerp(c, kGrey.with_alpha(c.a * 0.6f), state_grey);
  }
  return c;
}

RectTransform* Graphic::rect_transform() const {
  return object().get_component<RectTransform>();
}

}  // namespace engine
