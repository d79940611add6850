/*
 * Fades a canvas group in either direction through one shared routine, which stops the tween in
 * its handle, jumps to the starting alpha and starts a new tween.
 */
#include "shell/modal_background_ui.h"

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"

namespace shell {

void ModalBackgroundUI::OpenModal(OpenModalBackground_Parameters parameters) {
  Fade(0, 1, std::move(parameters.OnComplete));
}

void ModalBackgroundUI::CloseModal(CloseModalBackground_Parameters parameters) {
  Fade(1, 0, std::move(parameters.OnComplete));
}

void ModalBackgroundUI::Fade(float from, float to, std::function<void()> OnComplete) {
  // Stopped before the alpha is set, or the old tween could overwrite the new starting value.
  animationTween.kill();
  if (!modalBackgroundCanvasGroup) {
    engine::log::warning("modal backdrop '" + object().name() + "' has no canvas group to fade");
    if (OnComplete) OnComplete();
    return;
  }
  modalBackgroundCanvasGroup->set_alpha(from);
  engine::TweenOptions options;
  // The fade keeps its pace when game time is slowed or paused.
  options.unscaled = true;
  options.on_complete = std::move(OnComplete);
  animationTween =
      engine::tween_alpha(*modalBackgroundCanvasGroup, to, kFadeSeconds, std::move(options));
}

}  // namespace shell
