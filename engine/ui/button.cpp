/*
 * Gates clicks and eases the pressed look. Pointer events set the pressed flag or click, each
 * update moves an amount between 0 and 1 towards that flag, and the result is written to the
 * graphic's state fields and the rectangle's scale. Own flag and groups are read afresh each time,
 * so changes to them need no notification.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Subscription Button::add_listener(std::function<void()> listener) {
  return listeners_.add(std::move(listener));
}

void Button::remove_all_listeners() {
  listeners_.clear();
}

bool Button::accepts_clicks() const {
  return interactable_ && CanvasGroup::effective_interactable(object());
}

void Button::click() {
  if (!accepts_clicks()) return;
  listeners_.invoke();
}

void Button::on_pointer_down(const PointerEvent&) {
  pressed_ = accepts_clicks();
}

void Button::on_pointer_up(const PointerEvent&, bool) {
  pressed_ = false;
}

void Button::on_pointer_cancel() {
  pressed_ = false;
}

void Button::on_click(const PointerEvent&) {
  click();
}

Graphic* Button::look_target() const {
  return target ? target : object().get_component<Graphic>();
}

void Button::apply_look(float amount) {
  Graphic* g = look_target();
  const bool disabled = !accepts_clicks();
  if (g) {
    // Halfway pressed, a tint of 0.8 gives 0.9. The disabled looks are cleared first, so a button
    // made interactable again loses them.
    g->state_tint = lerp(Color::white(), pressed_tint, amount);
    g->state_color.reset();
    g->state_grey = 0;
    if (disabled) {
      if (disabled_color)
        g->state_color = disabled_color;
      else
        g->state_grey = 1;
    }
  }
  if (RectTransform* rt = object().get_component<RectTransform>())
    rt->look_scale = 1 - (1 - kPressedScale) * amount;
}

void Button::on_enable() {
  apply_look(pressed_amount_);
}

void Button::on_disable() {
  // Resets at once instead of easing, so no half-pressed look remains.
  pressed_ = false;
  pressed_amount_ = 0;
  apply_look(0);
}

void Button::on_update() {
  // Ends a press when the button or a group above becomes non-interactable under the finger.
  if (!accepts_clicks()) pressed_ = false;
  const float goal = pressed_ ? 1.0f : 0.0f;
  const double dt = Runtime::exists() ? Runtime::current().time().unscaled_delta() : 0;
  // A 16 ms frame moves the amount by 0.2, and the clamps stop it overshooting the goal.
  const float step = static_cast<float>(dt / kLookSeconds);
  if (pressed_amount_ < goal)
    pressed_amount_ = std::min(goal, pressed_amount_ + step);
  else
    pressed_amount_ = std::max(goal, pressed_amount_ - step);
  apply_look(pressed_amount_);
}

}  // namespace engine
