#pragma once

#include <functional>

#include "engine/core/component.h"
#include "shell/modal_ui_parameters.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace shell {

// The panel animations of a modal: it scales in from nothing with an overshoot and pulls back
// before shrinking away, both over half a second of game time.
class ModalUI : public engine::Component {
 public:
  static constexpr double kAnimationSeconds = 0.5;

  ModalUI(engine::RectTransform* modal = nullptr, engine::Button* closeButton = nullptr)
      : modal(modal), closeButton(closeButton) {}

  engine::RectTransform* modal = nullptr;
  engine::Button* closeButton = nullptr;  // may be empty

  void OpenModal(ModalUI_Parameters parameters);
  void CloseModal(std::function<void()> OnComplete);

 private:
  void Animate(float from, float to, bool opening, std::function<void()> OnComplete);
};

}  // namespace shell
