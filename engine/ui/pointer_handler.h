#pragma once

#include "engine/core/vec2.h"

namespace engine {

// One pointer event in canvas units.
struct PointerEvent {
  Vec2 position{};        // where the pointer is now
  Vec2 press_position{};  // where it went down
  Vec2 delta{};           // movement since the last event
  Vec2 velocity{};        // smoothed, canvas units per second (the flick velocity on release)
};

// Implemented by components that react to touches. A press goes to the nearest handler at or
// above the touched graphic that takes presses; once the pointer moves past the drag
// threshold, the nearest handler that takes drags gets the drag and the press is cancelled.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  virtual bool takes_presses() const { return false; }
  virtual bool takes_drags() const { return false; }

  virtual void on_pointer_down(const PointerEvent&) {}
  // Released; `inside` tells whether the pointer is still over the pressed object.
  virtual void on_pointer_up(const PointerEvent&, bool /*inside*/) {}
  // The press turned into a drag (or its object went away): no click follows.
  virtual void on_pointer_cancel() {}
  virtual void on_click(const PointerEvent&) {}

  virtual void on_begin_drag(const PointerEvent&) {}
  virtual void on_drag(const PointerEvent&) {}
  virtual void on_end_drag(const PointerEvent&) {}
};

}  // namespace engine
