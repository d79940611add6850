#pragma once

#include <optional>

#include "engine/core/vec2.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Component;
class SceneObject;

// Routes one pointer's presses, drags and releases (canvas units) to the handlers of the
// user interface, hit-testing from the top canvas down.
class PointerRouter {
 public:
  // Pointer movement (canvas units) that turns a press into a drag.
  static constexpr float kDragThreshold = 10;

  void down(Vec2 canvas_position);
  void move(Vec2 canvas_position, Vec2 canvas_velocity);
  void up(Vec2 canvas_position, Vec2 canvas_velocity);

 private:
  PointerEvent event(Vec2 position, Vec2 velocity) const;
  PointerHandler* live(Component* c) const;

  Component* press_target_ = nullptr;
  Component* drag_target_ = nullptr;
  const SceneObject* hit_object_ = nullptr;
  bool dragging_ = false;
  Vec2 press_position_{};
  Vec2 last_position_{};
};

}  // namespace engine
