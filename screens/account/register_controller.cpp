/*
 * Wires the registration form and turns its create click into one request for a new user. The
 * form's values go into a payload, which passes through the loading modal to the user endpoint;
 * the answer closes the modal and then either loads the login scene or shows the error message.
 * Register is static and its callbacks hold copies, so a request under way does not rely on this
 * screen.
 */
#include "screens/account/register_controller.h"

#include <utility>

#include "api/account/create_user_payload.h"
#include "api/account/user_api.h"
#include "api/api_factory.h"
#include "api/error_proxy.h"
#include "engine/log/log.h"
#include "screens/account/account_flow.h"
#include "screens/account/account_messages.h"
#include "screens/account/register_ui.h"
#include "screens/account/terms_page.h"
#include "shell/fade_manager.h"
#include "shell/scene_name.h"

namespace screens {

void RegisterController::on_wake() {
  if (!registerUI) {
    engine::log::error("RegisterController: registerUI is not set; the form stays unwired");
    return;
  }
  RegisterUI_Parameters parameters;
  parameters.OnCreateButtonClick = [this](const std::string& name, const std::string& phone,
                                          const std::string& email, const std::string& password,
                                          bool isOn) {
    OnCreateButtonClick(name, phone, email, password, isOn);
  };
  parameters.OnExitButtonClick = [this] { OnExitButtonClick(); };
  parameters.OnTermsButtonClick = [this] { OnTermsButtonClick(); };
  registerUI->Initialize(std::move(parameters));
}

void RegisterController::OnCreateButtonClick(const std::string& name, const std::string& phone,
                                             const std::string& email, const std::string& password,
                                             bool isOn) {
  // The login scene is loaded from the success callback alone, so after a failure the player stays
  // on the form and can try again.
  Register(name, phone, email, password, isOn,
           [] { shell::FadeManager::LoadScene(shell::SceneName::Login); });
}

void RegisterController::OnExitButtonClick() {
  shell::FadeManager::LoadScene(shell::SceneName::Login);
}

void RegisterController::OnTermsButtonClick() {
  terms_page::Open();
}

void RegisterController::Register(const std::string& name, const std::string& phone,
                                  const std::string& email, const std::string& password, bool isOn,
                                  std::function<void()> success) {
  API::CreateUserPayload payload;
  payload.name = name;
  payload.phone = phone;
  payload.email = email;
  payload.password = password;
  payload.hasAcceptedTerms = isOn;

  // Serves a missing endpoint and a failed request alike: the modal is closed first, then the
  // cause goes to the log. The error is copied because the inner callback may run after the
  // reference has ended.
  auto onError = [](const API::ErrorProxy& e) {
    account_flow::CloseLoading([e] {
      account_flow::LogError("Creating the user failed", e);
      ShowDefaultErrorMessage();
    });
  };
  account_flow::OpenLoading([payload, success = std::move(success), onError] {
    auto* api = API::APIFactory::GetApi<API::UserAPI>();
    if (!api) {
      onError(account_flow::MissingEndpoint("UserAPI"));
      return;
    }
    // The created user in the answer is dropped; nothing is put into the data store here.
    api->CreateOne(
        payload, [success](API::UserProxy) { account_flow::CloseLoading(success); }, onError);
  });
}

void RegisterController::ShowDefaultErrorMessage() {
  account_flow::ShowNotification(account_messages::kCreateUserError);
}

}  // namespace screens
