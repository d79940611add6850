#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/listener_list.h"
#include "engine/core/vec2.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class RectTransform;

// Scrolls `content` inside `viewport` by dragging, with inertia after a flick and an elastic
// pull back inside the bounds. Positions are normalized per axis: 0 shows the content's left
// (bottom) edge, 1 its right (top) edge.
class ScrollView : public Component, public PointerHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // null: this object's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movement_type = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to settle back inside the bounds
  bool inertia = true;
  float deceleration_rate = 0.135f;  // velocity kept after one second

  float horizontal_normalized_position() const;
  // Moves the content at once (stopping horizontal inertia) and notifies on a change.
  void set_horizontal_normalized_position(float value);
  float vertical_normalized_position() const;
  void set_vertical_normalized_position(float value);
  Vec2 normalized_position() const;

  // Keep the result in an engine::Connection to end the listener with its owner.
  Subscription add_value_changed_listener(std::function<void(Vec2)> listener);
  void remove_all_listeners() { listeners_.clear(); }

  Vec2 velocity() const { return velocity_; }
  void set_velocity(Vec2 velocity) { velocity_ = velocity; }
  bool dragging() const { return dragging_; }

  bool takes_drags() const override { return true; }
  void on_begin_drag(const PointerEvent&) override;
  void on_drag(const PointerEvent&) override;
  void on_end_drag(const PointerEvent&) override;

 protected:
  void on_wake() override;
  void on_late_update() override;

 private:
  struct Bounds {
    float view_min_x, view_min_y, view_w, view_h;
    float content_min_x, content_min_y, content_w, content_h;
    float units_per_position_x, units_per_position_y;  // content-parent units per canvas unit
  };
  bool bounds(Bounds& out) const;
  // How far the content lies outside the view along each axis (0 when inside).
  Vec2 overshoot(const Bounds& b) const;
  void move_content_canvas(Vec2 canvas_delta);
  void set_normalized(int axis, float value);
  void notify_if_moved();

  ListenerList<Vec2> listeners_;
  Vec2 velocity_{};
  bool dragging_ = false;
  Vec2 drag_start_content_{};
  Vec2 drag_start_pointer_{};
  Vec2 last_notified_{-1e9f, -1e9f};
  Vec2 spring_velocity_{};
};

}  // namespace engine
