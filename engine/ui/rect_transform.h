#pragma once

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "engine/platform/rect.h"

namespace engine {

// Maps a rectangle's local space (origin at its bottom-left corner, canvas units) to the
// canvas: canvas point = origin + local point * scale.
struct UiSpace {
  Vec2 origin{};
  Vec2 scale{1, 1};

  Vec2 to_canvas(Vec2 local) const {
    return {origin.x + local.x * scale.x, origin.y + local.y * scale.y};
  }
};

// The rectangle of a user-interface object, placed inside its parent's rectangle (or the
// canvas for a root) by anchors, pivot, size and position. Canvas units, y up. The object's
// local_scale scales it about the pivot; local_position's x and y are added to the anchored
// position so that position tweens move user-interface objects too.
class RectTransform : public Component {
 public:
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{};
  Vec2 size_delta{100, 100};
  // Extra scale about the pivot owned by looks (a pressed button), kept apart from
  // local_scale so that a scale tween and a press never fight.
  float look_scale = 1;

  // The resolved rectangle in its parent's space (origin at the parent's bottom-left corner),
  // before this object's own scale.
  Rect rect() const;
  // The same inside a parent of a given size.
  Rect rect_in(Vec2 parent_size) const;
  // The rectangle on the canvas (reference space, origin bottom-left), every scale applied.
  Rect canvas_rect() const;
  // How this rectangle's local space maps onto the canvas.
  UiSpace canvas_space() const;
  // The size of the parent rectangle this one is placed in.
  Vec2 parent_size() const;

  // Shorthands used by builders.
  void stretch_to_parent();  // anchors 0..1, no offsets
  void set_size(Vec2 size);  // sets size_delta so that the rect has this size
  Vec2 size() const {
    Rect r = rect();
    return {r.width, r.height};
  }

  // The RectTransform of the parent object, or null at a canvas root.
  RectTransform* parent_transform() const;
  // The space that this rectangle's rect() is expressed in.
  UiSpace parent_space() const;
  // Local space of this rectangle given its parent's space (used by tree walks).
  UiSpace space_in(const UiSpace& parent, Vec2 parent_size) const;
};

}  // namespace engine
