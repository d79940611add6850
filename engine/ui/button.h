#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/listener_list.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Graphic;

// A pressable control. Looks: normal; pressed darker (pressed_tint) and 2% smaller; disabled
// greyed and not touchable. Look changes ease over 80 ms of unscaled time.
class Button : public Component, public PointerHandler {
 public:
  static constexpr double kLookSeconds = 0.08;
  static constexpr float kPressedScale = 0.98f;

  // Keep the result in an engine::Connection to end the listener with its owner.
  Subscription add_listener(std::function<void()> listener);
  void remove_all_listeners();
  bool interactable() const { return interactable_; }
  void set_interactable(bool interactable) { interactable_ = interactable; }
  // Fires the listeners when the button and every group above it are interactable.
  void click();

  // The graphic tinted by the looks; null means the Graphic on the same object.
  Graphic* target = nullptr;
  Color pressed_tint{0.8f, 0.8f, 0.8f, 1};
  // Replaces the target's colour while disabled (a fixed disabled swatch); unset: greyed.
  std::optional<Color> disabled_color;

  bool is_pressed() const { return pressed_; }
  // Whether clicks reach the listeners now (own flag and groups).
  bool accepts_clicks() const;

  bool takes_presses() const override { return true; }
  void on_pointer_down(const PointerEvent&) override;
  void on_pointer_up(const PointerEvent&, bool inside) override;
  void on_pointer_cancel() override;
  void on_click(const PointerEvent&) override;

 protected:
  void on_enable() override;
  void on_disable() override;
  void on_update() override;

 private:
  void apply_look(float pressed_amount);
  Graphic* look_target() const;

  ListenerList<> listeners_;
  bool interactable_ = true;
  bool pressed_ = false;
  float pressed_amount_ = 0;  // 0 normal .. 1 pressed, eased over kLookSeconds
  std::optional<Color> saved_color_;
};

}  // namespace engine
