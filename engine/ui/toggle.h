#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class SceneObject;

// An on/off control; a tap flips it. `checkmark`, when set, is shown only while on.
class Toggle : public Component, public PointerHandler {
 public:
  bool is_on() const { return on_; }
  // Notifies the listeners when the value changes.
  void set_is_on(bool on);
  void set_is_on_without_notify(bool on);
  void add_listener(std::function<void(bool)> listener);
  void remove_all_listeners() { listeners_.clear(); }
  bool interactable() const { return interactable_; }
  void set_interactable(bool interactable) { interactable_ = interactable; }

  SceneObject* checkmark = nullptr;

  bool takes_presses() const override { return true; }
  void on_click(const PointerEvent&) override;

 protected:
  void on_enable() override;

 private:
  void show_checkmark();

  std::vector<std::function<void(bool)>> listeners_;
  bool on_ = false;
  bool interactable_ = true;
};

}  // namespace engine
