#pragma once

#include <array>
#include "engine/core/component.h"

#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "screens/account/recover_password_screen.h"
#include "screens/account/recover_password_ui_parameters.h"

namespace engine {
class Button;
class CanvasGroup;
class TextField;
}  // namespace engine

namespace screens {

// The recovery screen's three panels (send the code, type it, choose the new password) and the
// exit button. Panels replace one another with a fade; the builder sets every reference.
class RecoverPasswordUI : public engine::Component {
 public:
  static constexpr double kSwitchSeconds = 0.5;

  engine::Button* exitButton = nullptr;

  engine::CanvasGroup* sendCodeCanvasGroup = nullptr;
  engine::TextField* emailInputField = nullptr;
  engine::Button* sendButton = nullptr;
  engine::Button* hasCodeButton = nullptr;

  engine::CanvasGroup* writeCodeCanvasGroup = nullptr;
  engine::TextField* codeInputField = nullptr;
  engine::Button* checkCodeButton = nullptr;
  engine::Button* resendButton = nullptr;

  engine::CanvasGroup* changePasswordCanvasGroup = nullptr;
  engine::TextField* newPasswordInputField = nullptr;
  engine::TextField* confirmPasswordInputField = nullptr;
  engine::Button* changeButton = nullptr;

  void Initialize(RecoverPasswordUI_Parameters parameters);

  // Starts the panel switch on this component's object.
  void SelectScreen(RecoverPasswordScreen selectedScreen, bool immediate);

  // The switch itself: every panel stops taking input and fades out, the four fields are
  // emptied, and the chosen panel fades back in and takes input again. A switch started while
  // another runs replaces it, so the panel asked for last is the one that shows.
  engine::Routine OnSelectScreen(RecoverPasswordScreen selectedScreen, bool immediate);

  // The running switch, so that a newer one can stop it.
  engine::RoutineHandle switchRoutine;

 private:
  engine::CanvasGroup* PanelOf(RecoverPasswordScreen screen) const;

  // The panels' running fades, killed by the next switch so that two never drive one panel.
  std::array<engine::TweenHandle, 3> panelTweens_;
};

}  // namespace screens
