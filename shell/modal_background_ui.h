#pragma once

#include "engine/core/component.h"
#include "engine/core/tween.h"
#include "shell/close_modal_background_parameters.h"
#include "shell/open_modal_background_parameters.h"

namespace engine {
class CanvasGroup;
}

namespace shell {

// The dimming layer behind a modal: fades in and out over one second of unscaled time, each
// fade restarting from its own end (0 or 1) even when the previous one is still running.
class ModalBackgroundUI : public engine::Component {
 public:
  static constexpr double kFadeSeconds = 1.0;

  explicit ModalBackgroundUI(engine::CanvasGroup* group = nullptr)
      : modalBackgroundCanvasGroup(group) {}

  engine::CanvasGroup* modalBackgroundCanvasGroup = nullptr;
  engine::TweenHandle animationTween;

  void OpenModal(OpenModalBackground_Parameters parameters);
  void CloseModal(CloseModalBackground_Parameters parameters);

 private:
  void Fade(float from, float to, std::function<void()> OnComplete);
};

}  // namespace shell
