/*
 * Shows one recovery panel at a time and passes the typed texts to the callbacks. Initialize must
 * come first: it links the buttons and activates the panel objects, which from then on are hidden
 * by alpha and input flags alone. SelectScreen stops the running switch and starts a new one,
 * whose routine hides the panels, empties the fields and reveals the chosen panel.
 */
#include "screens/account/recover_password_ui.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/routine_waits.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_tweens.h"
#include "screens/account/ui_wiring.h"

namespace screens {

namespace {

constexpr const char* kOwner = "RecoverPasswordUI";

// A fade changes only the alpha, so input is switched separately; otherwise a hidden panel could
// still take touches.
void SetTakesInput(engine::CanvasGroup& panel, bool takes) {
  panel.set_interactable(takes);
  panel.set_blocks_touches(takes);
}

}  // namespace

void RecoverPasswordUI::Initialize(RecoverPasswordUI_Parameters parameters) {
  using ui_wiring::AddClick;
  using ui_wiring::IfPresent;
  using ui_wiring::TextOf;
  AddClick(sendButton, kOwner, "sendButton",
           [this, on = std::move(parameters.OnSendCodeButtonClick)] {
             if (on) on(TextOf(emailInputField, kOwner, "emailInputField"));
           });
  AddClick(hasCodeButton, kOwner, "hasCodeButton",
           IfPresent(std::move(parameters.OnHasCodeButtonClick)));
  AddClick(checkCodeButton, kOwner, "checkCodeButton",
           [this, on = std::move(parameters.OnCheckCodeButtonClick)] {
             if (on) on(TextOf(codeInputField, kOwner, "codeInputField"));
           });
  AddClick(resendButton, kOwner, "resendButton",
           IfPresent(std::move(parameters.OnResendButtonClick)));
  AddClick(changeButton, kOwner, "changeButton",
           [this, on = std::move(parameters.OnChangeButtonClick)] {
             if (on)
               on(TextOf(newPasswordInputField, kOwner, "newPasswordInputField"),
                  TextOf(confirmPasswordInputField, kOwner, "confirmPasswordInputField"));
           });
  AddClick(exitButton, kOwner, "exitButton", IfPresent(std::move(parameters.OnExitButtonClick)));

  for (engine::CanvasGroup* panel :
       {sendCodeCanvasGroup, writeCodeCanvasGroup, changePasswordCanvasGroup}) {
    if (panel) panel->object().set_active(true);
  }
}

void RecoverPasswordUI::SelectScreen(RecoverPasswordScreen selectedScreen, bool immediate) {
  switchRoutine.stop();
  switchRoutine = start_routine(OnSelectScreen(selectedScreen, immediate));
}

engine::Routine RecoverPasswordUI::OnSelectScreen(RecoverPasswordScreen selectedScreen,
                                                  bool immediate) {
  // A normal switch fades out for 0.5 s and then in for 0.5 s, about one second in all; an
  // immediate one uses 0 for both.
  const double duration = immediate ? 0.0 : kSwitchSeconds;
  const std::array<engine::CanvasGroup*, 3> panels{sendCodeCanvasGroup, writeCodeCanvasGroup,
                                                   changePasswordCanvasGroup};
  for (std::size_t i = 0; i < panels.size(); ++i) {
    // An interrupted switch may have left a fade running. If it was 0.2 s into a fade-in, that
    // rising fade is dropped before the falling one begins.
    panelTweens_[i].kill();
    if (!panels[i]) continue;
    SetTakesInput(*panels[i], false);
    panelTweens_[i] = engine::tween_alpha(*panels[i], 0, duration);
  }
  co_await engine::wait_seconds(duration);

  // Emptied after the fade-out has had its time, so the texts do not vanish in view, and before
  // the next panel appears, so no old code or password shows in it.
  ui_wiring::Clear(emailInputField);
  ui_wiring::Clear(codeInputField);
  ui_wiring::Clear(newPasswordInputField);
  ui_wiring::Clear(confirmPasswordInputField);

  const auto index = static_cast<std::size_t>(selectedScreen);
  engine::CanvasGroup* shown = PanelOf(selectedScreen);
  // Catches a reference that was not set as well as a value outside the enum; the index test also
  // guards the access to panelTweens_ below.
  if (!shown || index >= panels.size()) {
    engine::log::warning("RecoverPasswordUI: no panel for screen " +
                         std::to_string(static_cast<int>(selectedScreen)) +
                         "; every panel stays hidden");
    co_return;
  }
  // Input returns as the fade-in starts, not when it ends.
  SetTakesInput(*shown, true);
  panelTweens_[index] = engine::tween_alpha(*shown, 1, duration);
}

engine::CanvasGroup* RecoverPasswordUI::PanelOf(RecoverPasswordScreen screen) const {
  switch (screen) {
    case RecoverPasswordScreen::SendCode:
      return sendCodeCanvasGroup;
    case RecoverPasswordScreen::WriteCode:
      return writeCodeCanvasGroup;
    case RecoverPasswordScreen::ChangePassword:
      return changePasswordCanvasGroup;
  }
  return nullptr;
}

}  // namespace screens
