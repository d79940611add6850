/*
 * Moves the content by changing its anchored_position, while all measuring is done on canvas
 * rectangles. A drag places the content from the point where it began; after release the late
 * update carries on with inertia or a spring, using the velocity the drag left. Each path measures
 * with bounds(), corrects with overshoot() where the movement type asks for it, moves through
 * move_content_canvas() and ends in notify_if_moved(), which tells listeners only of real changes.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Damps a pull past the edge: the result keeps the sign of `over` and nears `view` without
// reaching it. With both at 100 it is (1 - 1 / 1.55) * 100, about 35.5.
float rubber_delta(float over, float view) {
  if (view <= 0) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / view + 1)) * view * (over < 0 ? -1.0f : 1.0f);
}

// Critically damped approach to a target over roughly `smooth_time` seconds.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt) {
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2 / smooth_time;
  const float x = omega * dt;
  // Approximates e^-x without an exp call; for x = 1 it gives 1 / 2.715, about 0.368. It stays
  // between 0 and 1 for a positive x, so a long frame cannot make the step blow up.
  const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

float axis(Vec2 v, int a) {
  return a == 0 ? v.x : v.y;
}
void set_axis(Vec2& v, int a, float value) {
  (a == 0 ? v.x : v.y) = value;
}

}  // namespace

// Returns false, with `b` unfilled, when there is no content or no view rectangle; callers must
// then leave `b` unread.
bool ScrollView::bounds(Bounds& b) const {
  if (!content) return false;
  RectTransform* view = viewport ? viewport : object().get_component<RectTransform>();
  if (!view) return false;
  const Rect vr = view->canvas_rect();
  const Rect cr = content->canvas_rect();
  b.view_min_x = vr.x;
  b.view_min_y = vr.y;
  b.view_w = vr.width;
  b.view_h = vr.height;
  b.content_min_x = cr.x;
  b.content_min_y = cr.y;
  b.content_w = cr.width;
  b.content_h = cr.height;
  const UiSpace ps = content->parent_space();
  // anchored_position is in the parent's units, so under a parent scale of 2 a canvas move of 10
  // adds 5. A zero scale falls back to 1 to avoid dividing by zero.
  b.units_per_position_x = ps.scale.x != 0 ? 1 / ps.scale.x : 1;
  b.units_per_position_y = ps.scale.y != 0 ? 1 / ps.scale.y : 1;
  return true;
}

// The result is the move that brings the content back, so its sign points inward: a view from 0 to
// 100 with content from 20 to 320 gives -20. An axis that does not scroll stays 0. Callers also
// pass bounds with a position that is only planned.
Vec2 ScrollView::overshoot(const Bounds& b) const {
  Vec2 out{};
  const float view_min[2] = {b.view_min_x, b.view_min_y};
  const float view_size[2] = {b.view_w, b.view_h};
  const float content_min[2] = {b.content_min_x, b.content_min_y};
  const float content_size[2] = {b.content_w, b.content_h};
  const bool enabled[2] = {horizontal, vertical};
  const Vec2 pv = content->pivot;
  for (int a = 0; a < 2; ++a) {
    if (!enabled[a]) continue;
    float cmin = content_min[a];
    float csize = content_size[a];
    // Content smaller than the view rests where its pivot puts it.
    if (csize < view_size[a]) {
      // Widens small content to the view's size around its pivot. With a view of 100, content of
      // 60 and pivot 1, the content rests at 40: its start becomes 40 - 40 = 0, and the offset is
      // 0.
      cmin -= (view_size[a] - csize) * axis(pv, a);
      csize = view_size[a];
    }
    const float cmax = cmin + csize;
    const float vmax = view_min[a] + view_size[a];
    float off = 0;
    if (cmin > view_min[a])
      off = view_min[a] - cmin;
    else if (cmax < vmax)
      off = vmax - cmax;
    set_axis(out, a, off);
  }
  return out;
}

void ScrollView::move_content_canvas(Vec2 d) {
  Bounds b;
  if (!bounds(b)) return;
  content->anchored_position.x += d.x * b.units_per_position_x;
  content->anchored_position.y += d.y * b.units_per_position_y;
}

float ScrollView::horizontal_normalized_position() const {
  return normalized_position().x;
}

float ScrollView::vertical_normalized_position() const {
  return normalized_position().y;
}

Vec2 ScrollView::normalized_position() const {
  Bounds b;
  if (!bounds(b)) return {};
  auto norm = [](float vmin, float vsize, float cmin, float csize) {
    // Content that fits has no range to divide by, so the answer is just one end or the other.
    if (csize <= vsize) return vmin > cmin ? 1.0f : 0.0f;
    return (vmin - cmin) / (csize - vsize);
  };
  return {norm(b.view_min_x, b.view_w, b.content_min_x, b.content_w),
          norm(b.view_min_y, b.view_h, b.content_min_y, b.content_h)};
}

void ScrollView::set_normalized(int a, float value) {
  Bounds b;
  if (!bounds(b)) return;
  const float vmin = a == 0 ? b.view_min_x : b.view_min_y;
  const float vsize = a == 0 ? b.view_w : b.view_h;
  const float cmin = a == 0 ? b.content_min_x : b.content_min_y;
  const float csize = a == 0 ? b.content_w : b.content_h;
  // Inverts normalized_position(): with content 300, view 100 and value 0.25, the content starts
  // 50 before the view's edge. The value is not clamped, so one outside 0 to 1 places the content
  // past an edge.
  const float desired = vmin - value * (csize - vsize);
  Vec2 d{};
  set_axis(d, a, desired - cmin);
  move_content_canvas(d);
  // An explicit position wins over a flick still running on that axis.
  set_axis(velocity_, a, 0);
  set_axis(spring_velocity_, a, 0);
  notify_if_moved();
}

void ScrollView::set_horizontal_normalized_position(float value) {
  set_normalized(0, value);
}

void ScrollView::set_vertical_normalized_position(float value) {
  set_normalized(1, value);
}

Subscription ScrollView::add_value_changed_listener(std::function<void(Vec2)> listener) {
  return listeners_.add(std::move(listener));
}

void ScrollView::notify_if_moved() {
  const Vec2 now = normalized_position();
  if (std::fabs(now.x - last_notified_.x) < 1e-6f && std::fabs(now.y - last_notified_.y) < 1e-6f)
    return;
  // Stored before the call, so a listener that sets the position again is compared with this
  // value, and the nested calls end once the position stops changing.
  last_notified_ = now;
  listeners_.invoke(now);
}

void ScrollView::on_wake() {
  RectTransform* view = viewport ? viewport : object().get_component<RectTransform>();
  if (view && !view->object().get_component<RectMask>()) view->object().add_component<RectMask>();
  // Takes the starting position as already known, so that the first update does not report it as a
  // change.
  last_notified_ = normalized_position();
}

void ScrollView::on_begin_drag(const PointerEvent& e) {
  Bounds b;
  if (!bounds(b)) return;
  dragging_ = true;
  velocity_ = {};
  spring_velocity_ = {};
  // Starting from the press rather than the current point lets the on_drag() call below catch up
  // with the distance already covered.
  drag_start_pointer_ = e.press_position;
  drag_start_content_ = {b.content_min_x, b.content_min_y};
  on_drag(e);
}

void ScrollView::on_drag(const PointerEvent& e) {
  Bounds b;
  if (!dragging_ || !bounds(b)) return;
  // Measured from the start of the drag, not from the last event, so the rubber band's damping
  // does not pile up from one event to the next.
  Vec2 pointer = e.position - drag_start_pointer_;
  if (!horizontal) pointer.x = 0;
  if (!vertical) pointer.y = 0;
  const Vec2 target = drag_start_content_ + pointer;
  const Vec2 current{b.content_min_x, b.content_min_y};
  // Where the content would be, and how far outside the view that is.
  Bounds moved = b;
  moved.content_min_x = target.x;
  moved.content_min_y = target.y;
  const Vec2 off = overshoot(moved);
  Vec2 final_pos = target;
  if (movement_type != MovementType::Unrestricted) {
    // Adding the offset puts the content at the edge; the elastic case then gives part of it back.
    // Pulled 100 past the edge of a view of 100, the content ends about 35.5 past it.
    final_pos = target + off;
    if (movement_type == MovementType::Elastic) {
      if (off.x != 0) final_pos.x -= rubber_delta(off.x, b.view_w);
      if (off.y != 0) final_pos.y -= rubber_delta(off.y, b.view_h);
    }
  }
  move_content_canvas(final_pos - current);
  notify_if_moved();
}

void ScrollView::on_end_drag(const PointerEvent& e) {
  dragging_ = false;
  velocity_ = inertia ? e.velocity : Vec2{};
  if (!horizontal) velocity_.x = 0;
  if (!vertical) velocity_.y = 0;
}

void ScrollView::on_late_update() {
  Bounds b;
  if (dragging_ || !bounds(b)) return;
  const float dt =
      Runtime::exists() ? static_cast<float>(Runtime::current().time().unscaled_delta()) : 0;
  // Without a Runtime the step is 0 and the content stays where it is.
  if (dt <= 0) return;
  const Vec2 off = movement_type == MovementType::Unrestricted ? Vec2{} : overshoot(b);
  Vec2 pos{b.content_min_x, b.content_min_y};
  const Vec2 start = pos;
  for (int a = 0; a < 2; ++a) {
    float p = axis(pos, a);
    float v = axis(velocity_, a);
    const float o = axis(off, a);
    if (movement_type == MovementType::Elastic && o != 0) {
      float sv = axis(spring_velocity_, a);
      // The spring takes over the speed of the flick, so content crossing the edge slows down and
      // returns instead of stopping dead.
      if (sv == 0) sv = v;
      p = smooth_damp(p, p + o, sv, elasticity, dt);
      if (std::fabs(sv) < 1) sv = 0;
      set_axis(spring_velocity_, a, sv);
      v = 0;
    } else if (inertia && v != 0) {
      // Raising the rate to dt makes the decay independent of the frame rate: two steps of half a
      // second keep 0.135 of the speed, as one full second does. Speeds under 1 unit per second
      // then count as stopped.
      v *= std::pow(deceleration_rate, dt);
      if (std::fabs(v) < 1) v = 0;
      p += v * dt;
      set_axis(spring_velocity_, a, 0);
    } else {
      v = 0;
    }
    set_axis(pos, a, p);
    set_axis(velocity_, a, v);
  }
  if (movement_type == MovementType::Clamped) {
    Bounds moved = b;
    moved.content_min_x = pos.x;
    moved.content_min_y = pos.y;
    // Measured again because inertia has moved the content since `off` was taken; the content is
    // back at the edge within the same frame.
    pos = pos + overshoot(moved);
  }
  if (pos.x != start.x || pos.y != start.y) move_content_canvas(pos - start);
  // Runs even when nothing moved here, so a change of the content's or the view's rectangle from
  // elsewhere is reported too.
  notify_if_moved();
}

}  // namespace engine
