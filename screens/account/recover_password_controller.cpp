/*
 * Runs password recovery in two requests: one asks for a code by e-mail, the other sends the typed
 * code with the new password. Clicks arrive from the UI, which is told in turn which panel to
 * show, and _code carries the code from the second panel to the third. Both requests follow one
 * path: open the loading modal, call the endpoint, close the modal, then report an error or run
 * the success callback. After a reset the login scene is loaded.
 */
#include "screens/account/recover_password_controller.h"

#include <utility>

#include "api/account/password_api.h"
#include "api/api_factory.h"
#include "api/error_proxy.h"
#include "engine/log/log.h"
#include "screens/account/account_flow.h"
#include "screens/account/account_messages.h"
#include "screens/account/recover_password_ui.h"
#include "shell/fade_manager.h"
#include "shell/scene_name.h"

namespace screens {

namespace {

void ShowBadRequestErrorMessage() {
  account_flow::ShowNotification(account_messages::kInvalidEmail);
}
void ShowNotFoundErrorMessage() {
  account_flow::ShowNotification(account_messages::kWrongCode);
}
void ShowDefaultErrorMessage() {
  account_flow::ShowNotification(account_messages::kDefaultError);
}

}  // namespace

void RecoverPasswordController::on_start() {
  if (!recoverPasswordUI) {
    engine::log::error(
        "RecoverPasswordController: recoverPasswordUI is not set; the screen stays unwired");
    return;
  }
  RecoverPasswordUI_Parameters parameters;
  parameters.OnSendCodeButtonClick = [this](const std::string& email) {
    OnSendCodeButtonClick(email);
  };
  parameters.OnHasCodeButtonClick = [this] { OnHasCodeButtonClick(); };
  parameters.OnCheckCodeButtonClick = [this](const std::string& code) {
    OnCheckCodeButtonClick(code);
  };
  parameters.OnResendButtonClick = [this] { OnResendButtonClick(); };
  parameters.OnChangeButtonClick = [this](const std::string& newPassword,
                                          const std::string& confirmPassword) {
    OnChangeButtonClick(newPassword, confirmPassword);
  };
  parameters.OnExitButtonClick = [this] { OnExitButtonClick(); };
  recoverPasswordUI->Initialize(std::move(parameters));
  // Chosen without a fade, and only after Initialize, which makes the panel objects active.
  recoverPasswordUI->SelectScreen(RecoverPasswordScreen::SendCode, true);
}

void RecoverPasswordController::OnSendCodeButtonClick(const std::string& email) {
  // The switch waits for a confirmed sending, so after an error the player stays on the e-mail
  // panel with the text still in its field.
  SendCode(email, SelectLater(RecoverPasswordScreen::WriteCode));
}

void RecoverPasswordController::OnHasCodeButtonClick() {
  Select(RecoverPasswordScreen::WriteCode);
}

void RecoverPasswordController::OnCheckCodeButtonClick(const std::string& code) {
  // Any text moves the player on, even an empty one. A wrong code comes to light only at the reset
  // request, where a NotFound answer leads to the wrong-code message.
  _code = code;
  Select(RecoverPasswordScreen::ChangePassword);
}

void RecoverPasswordController::OnResendButtonClick() {
  Select(RecoverPasswordScreen::SendCode);
}

void RecoverPasswordController::OnChangeButtonClick(const std::string& newPassword,
                                                    const std::string& confirmPassword) {
  // The texts are compared exactly, so "Abc" and "abc" differ, while two empty texts count as
  // equal. On a mismatch no request is made and _code is kept for the next try.
  if (newPassword != confirmPassword) {
    account_flow::ShowNotification(account_messages::kPasswordMismatch);
    return;
  }
  UpdatePassword(_code, newPassword, &RecoverPasswordController::BackToLogin);
}

void RecoverPasswordController::OnExitButtonClick() {
  shell::FadeManager::LoadScene(shell::SceneName::Login);
}

void RecoverPasswordController::SendCode(const std::string& email, std::function<void()> success) {
  auto onError = [](const API::ErrorProxy& e) {
    account_flow::CloseLoading([e] {
      account_flow::LogError("Sending the recovery code failed", e);
      // BadRequest is the one status read as an invalid e-mail; the others get the default text.
      if (e.statusCode == API::StatusCode::BadRequest)
        ShowBadRequestErrorMessage();
      else
        ShowDefaultErrorMessage();
    });
  };
  account_flow::OpenLoading([email, success = std::move(success), onError] {
    auto* api = API::APIFactory::GetApi<API::PasswordAPI>();
    if (!api) {
      onError(account_flow::MissingEndpoint("PasswordAPI"));
      return;
    }
    api->SendCode(
        email,
        [success](API::SendEmailProxy r) {
          // A successful answer can still say that nothing was sent, so success runs only when the
          // flag is true. Just the flag is copied out of the answer.
          account_flow::CloseLoading([success, sent = r.isEmailSent] {
            if (!sent) {
              engine::log::warning("The recovery e-mail was answered as not sent");
              ShowDefaultErrorMessage();
              return;
            }
            if (success) success();
          });
        },
        onError);
  });
}

void RecoverPasswordController::UpdatePassword(const std::string& code,
                                               const std::string& newPassword,
                                               std::function<void()> success) {
  auto onError = [](const API::ErrorProxy& e) {
    account_flow::CloseLoading([e] {
      account_flow::LogError("Resetting the password failed", e);
      if (e.statusCode == API::StatusCode::NotFound)
        ShowNotFoundErrorMessage();
      else
        ShowDefaultErrorMessage();
    });
  };
  account_flow::OpenLoading([code, newPassword, success = std::move(success), onError] {
    auto* api = API::APIFactory::GetApi<API::PasswordAPI>();
    if (!api) {
      onError(account_flow::MissingEndpoint("PasswordAPI"));
      return;
    }
    // The content of the answer is ignored: arriving in the success callback is what counts as a
    // reset.
    api->UpdatePassword(
        code, newPassword, [success](API::ErrorProxy) { account_flow::CloseLoading(success); },
        onError);
  });
}

void RecoverPasswordController::BackToLogin() {
  // The message travels with the scene change instead of being shown first. Its callback captures
  // nothing, so it does not depend on this controller.
  shell::FadeManager::LoadScene(shell::SceneName::Login, engine::LoadMode::Single, [] {
    account_flow::ShowNotification(account_messages::kPasswordChanged, true);
  });
}

std::function<void()> RecoverPasswordController::SelectLater(RecoverPasswordScreen screen) {
  // lifetime_ is the only owner, so the weak copy expires when the controller is destroyed. The
  // test has to come before Select, which uses this.
  return [this, alive = std::weak_ptr<int>(lifetime_), screen] {
    if (!alive.expired()) Select(screen);
  };
}

void RecoverPasswordController::Select(RecoverPasswordScreen screen) {
  if (recoverPasswordUI) recoverPasswordUI->SelectScreen(screen, false);
}

}  // namespace screens
