/*
 * Fills the profile screen from the user held in the data store and carries out its buttons. A
 * save goes through the loading modal to the user endpoint; the answer closes the modal, reports
 * the result and, on success, puts the returned user into the data store. The request's callbacks
 * hold copies and call only static methods, so a save under way does not need this screen. Signing
 * out drops the token and loads the login scene.
 */
#include "screens/account/profile_controller.h"

#include <utility>

#include "api/account/login_api.h"
#include "api/account/update_user_payload.h"
#include "api/account/user_api.h"
#include "api/api_factory.h"
#include "api/error_proxy.h"
#include "api/token_store.h"
#include "engine/log/log.h"
#include "foundation/data_controller.h"
#include "screens/account/account_flow.h"
#include "screens/account/account_messages.h"
#include "screens/account/profile_ui.h"
#include "screens/account/terms_page.h"
#include "shell/fade_manager.h"
#include "shell/scene_name.h"

namespace screens {

void ProfileController::on_start() {
  // Read before the UI check, so user() is filled even when the screen stays unwired.
  _user = Tavrix::DataController::Get<API::UserData>();
  if (!profileUI) {
    engine::log::error("ProfileController: profileUI is not set; the profile stays unwired");
    return;
  }
  ProfileUI_Parameters parameters;
  parameters.name = _user.name;
  parameters.phone = _user.phone;
  parameters.OnExitButtonClick = [this] { OnExitButtonClick(); };
  parameters.OnSaveButtonClick = [this](const std::string& name, const std::string& phone) {
    OnSaveButtonClick(name, phone);
  };
  parameters.OnLogoutButtonClick = &ProfileController::OnLogoutButtonClick;
  parameters.OnTermsButtonClick = [this] { OnTermsButtonClick(); };
  profileUI->Initialize(std::move(parameters));
}

void ProfileController::OnExitButtonClick() {
  shell::FadeManager::LoadScene(shell::SceneName::MainMenu);
}

void ProfileController::OnSaveButtonClick(const std::string& name, const std::string& phone) {
  API::UpdateUserPayload payload;
  payload.name = name;
  payload.phone = phone;

  // Serves a missing endpoint and a failed request alike, so either one closes the modal before
  // the error is logged and shown. The error is captured by value because the reference may have
  // ended when the inner callback runs.
  auto onError = [](const API::ErrorProxy& e) {
    account_flow::CloseLoading([e] {
      account_flow::LogError("Saving the profile failed", e);
      ShowDefaultErrorMessage();
    });
  };
  account_flow::OpenLoading([userId = _user.id, payload, onError] {
    auto* api = API::APIFactory::GetApi<API::UserAPI>();
    if (!api) {
      onError(account_flow::MissingEndpoint("UserAPI"));
      return;
    }
    api->UpdateOne(
        userId, payload,
        [](API::UserProxy r) {
          // The stored user is built from the server's answer, not from the typed texts; _user
          // keeps the values the screen started with.
          account_flow::CloseLoading([r] {
            ShowSuccessModal();
            Tavrix::DataController::Add(API::UserData(r));
          });
        },
        onError);
  });
}

void ProfileController::OnLogoutButtonClick() {
  // The server forgets the session too. Nothing waits for its answer: the sign-out below goes
  // on at once, and an unreachable server only leaves a log line.
  if (auto* login = API::APIFactory::GetApi<API::LoginAPI>())
    login->Logout({}, [](const API::ErrorProxy& e) {
      engine::log::warning("Signing out on the server failed (status " +
                           std::to_string(static_cast<int>(e.statusCode)) + ")");
    });
  // Comes after the logout call, so that request is started while the token is still stored. It
  // also runs when there is no LoginAPI.
  API::TokenStore::ForPlatform().DeleteToken();
  shell::FadeManager::LoadScene(shell::SceneName::Login);
}

void ProfileController::OnTermsButtonClick() {
  terms_page::Open();
}

void ProfileController::ShowSuccessModal() {
  account_flow::ShowNotification(account_messages::kProfileSaved, true);
}

void ProfileController::ShowDefaultErrorMessage() {
  account_flow::ShowNotification(account_messages::kDefaultError);
}

}  // namespace screens
