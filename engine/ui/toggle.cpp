/*
 * Keeps the value, the checkmark and the listeners in step: a tap goes through set_is_on, which
 * updates the checkmark before it notifies.
 */
#include "engine/ui/toggle.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void Toggle::set_is_on(bool on) {
  if (on == on_) return;
  on_ = on;
  show_checkmark();
  // Loops over a copy, because a listener may add or clear listeners and so invalidate iterators
  // into the member.
  auto listeners = listeners_;
  for (auto& l : listeners)
    if (l) l(on_);
}

void Toggle::set_is_on_without_notify(bool on) {
  on_ = on;
  show_checkmark();
}

void Toggle::add_listener(std::function<void(bool)> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

void Toggle::on_click(const PointerEvent&) {
  if (interactable_ && CanvasGroup::effective_interactable(object())) set_is_on(!on_);
}

void Toggle::on_enable() {
  show_checkmark();
}

void Toggle::show_checkmark() {
  if (checkmark) checkmark->set_active(on_);
}

}  // namespace engine
