/*
 * Runs sign-in as a chain of callbacks: open the loading modal, log in, save the token, fetch the
 * user, store the user data, close the modal and load the main menu. A failure at either request
 * leaves the chain through its own error handler, which closes the loading modal before logging
 * and notifying the player. The remaining buttons only change scene or show a notice. The steps
 * share no controller state; what they pass on lives in the token store and the data controller.
 */
#include "screens/account/login_controller.h"

#include <utility>

#include "api/account/login_api.h"
#include "api/account/user_api.h"
#include "api/account/user_data.h"
#include "api/api_factory.h"
#include "api/error_proxy.h"
#include "api/token_store.h"
#include "engine/log/log.h"
#include "foundation/data_controller.h"
#include "screens/account/account_flow.h"
#include "screens/account/account_messages.h"
#include "screens/account/login_ui.h"
#include "shell/fade_manager.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "shell/scene_name.h"

namespace screens {

// Hands the button handlers to the UI. Without a UI it logs an error and returns, so no button
// gets a handler.
void LoginController::on_start() {
  if (!loginUI) {
    engine::log::error("LoginController: loginUI is not set; the login screen stays unwired");
    return;
  }
  LoginUI_Parameters parameters;
  parameters.OnEnterButtonClick = &LoginController::OnEnterButtonClick;
  parameters.OnEmailButtonClick = &LoginController::OnEmailButtonClick;
  parameters.OnFacebookButtonClick = &LoginController::OnFacebookButtonClick;
  parameters.OnRecoverButtonClick = &LoginController::OnRecoverButtonClick;
  parameters.OnRegisterButtonClick = &LoginController::OnRegisterButtonClick;
  loginUI->Initialize(std::move(parameters));
}

// Credentials are copied into the callback because it runs only when the modal is open, by which
// time the referenced strings may be gone.
void LoginController::OnEnterButtonClick(const std::string& user, const std::string& password) {
  account_flow::OpenLoading([user, password] {
    Login(user, password, [] {
      GetUser([] {
        account_flow::CloseLoading(
            [] { shell::FadeManager::LoadScene(shell::SceneName::MainMenu); });
      });
    });
  });
}

// Neither way in exists yet. Opening the notification as it stands would repeat whatever was
// stored last (a failed sign-in's "invalid user or password" to a player who typed nothing).
void LoginController::OnEmailButtonClick() {
  account_flow::ShowNotification(account_messages::kComingSoon);
}

void LoginController::OnFacebookButtonClick() {
  account_flow::ShowNotification(account_messages::kComingSoon);
}

void LoginController::OnRecoverButtonClick() {
  shell::FadeManager::LoadScene(shell::SceneName::RecoverPassword);
}

void LoginController::OnRegisterButtonClick() {
  shell::FadeManager::LoadScene(shell::SceneName::Register);
}

// Calls `success` only after the token is saved. Failures are dealt with here, so the caller needs
// no error branch.
void LoginController::Login(const std::string& user, const std::string& password,
                            std::function<void()> success) {
  auto* api = API::APIFactory::GetApi<API::LoginAPI>();
  if (!api) {
    // Takes the same path as a failed request, so the loading modal still closes; the Unknown
    // status leads to the default message.
    OnLoginError(account_flow::MissingEndpoint("LoginAPI"));
    return;
  }
  API::LoginPayload body;
  body.username = user;
  body.password = password;
  api->Login(
      body,
      [success = std::move(success)](API::TokenProxy proxy) {
        // Saved before `success` runs, because the next step, GetUser, sends its request from
        // there.
        API::TokenStore::ForPlatform().SaveToken(proxy.token);
        if (success) success();
      },
      &LoginController::OnLoginError);
}

void LoginController::GetUser(std::function<void()> success) {
  auto* api = API::APIFactory::GetApi<API::UserAPI>();
  if (!api) {
    OnGetUserError(account_flow::MissingEndpoint("UserAPI"));
    return;
  }
  api->GetMe(
      [success = std::move(success)](API::UserProxy proxy) {
        // Stored before `success` closes the modal and loads the main menu, so the data is in
        // place for the next scene.
        Tavrix::DataController::Add(API::UserData(proxy));
        if (success) success();
      },
      &LoginController::OnGetUserError);
}

void LoginController::OnLoginError(const API::ErrorProxy& e) {
  // The error is copied, since the reference may not outlive this call while the modal is still
  // closing.
  account_flow::CloseLoading([e] {
    account_flow::LogError("Sign-in failed", e);
    // A wrong password and an unknown user get the same message; any other status, Unknown
    // included, gets the default one.
    if (e.statusCode == API::StatusCode::Unauthorized || e.statusCode == API::StatusCode::NotFound)
      ShowUnauthorizedErrorMessage();
    else
      ShowDefaultErrorMessage();
  });
}

// Makes no distinction by status: even Unauthorized shows the default message here, as the
// credentials were already accepted.
void LoginController::OnGetUserError(const API::ErrorProxy& e) {
  account_flow::CloseLoading([e] {
    account_flow::LogError("Fetching the signed-in user failed", e);
    ShowDefaultErrorMessage();
  });
}

void LoginController::ShowUnauthorizedErrorMessage() {
  account_flow::ShowNotification(account_messages::kInvalidCredentials);
}

void LoginController::ShowDefaultErrorMessage() {
  account_flow::ShowNotification(account_messages::kDefaultError);
}

}  // namespace screens
