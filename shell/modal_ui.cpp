/*
 * Scales a modal's panel up from nothing to open it and back down to close it, then runs the
 * completion callback on which the manager's next step depends.
 */
#include "shell/modal_ui.h"

#include "engine/core/scene_object.h"
#include "engine/core/tween_runner.h"
#include "engine/log/log.h"
#include "engine/ui/rect_transform.h"

namespace shell {

void ModalUI::OpenModal(ModalUI_Parameters parameters) {
  Animate(0, 1, true, std::move(parameters.OnComplete));
}

void ModalUI::CloseModal(std::function<void()> OnComplete) {
  Animate(1, 0, false, std::move(OnComplete));
}

void ModalUI::Animate(float from, float to, bool opening, std::function<void()> OnComplete) {
  if (!modal) {
    // Without a panel there is nothing to show moving, but the manager still waits for the end.
    engine::log::warning("modal '" + object().name() + "' has no panel to animate");
    if (OnComplete) OnComplete();
    return;
  }
  engine::SceneObject& panel = modal->object();
  // Set outright, so the animation starts from its own end whatever scale the panel had.
  panel.local_scale = {from, from, 1};
  engine::TweenOptions options;
  // The Back curves overshoot: opening grows slightly past full size before settling, and closing
  // swells a little before shrinking.
  options.ease = opening ? engine::Ease::OutBack : engine::Ease::InBack;
  options.on_complete = std::move(OnComplete);
  engine::tween_scale(panel, {to, to, 1}, kAnimationSeconds, std::move(options));
}

}  // namespace shell
