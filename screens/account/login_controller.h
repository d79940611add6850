#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace API {
class ErrorProxy;
}

namespace screens {

class LoginUI;

// Signs the player in: the token is stored, the current user fetched into the data store, and
// the main menu follows. Stateless: each sign-in keeps what it needs in its callbacks, so it
// completes even though the managers, not this screen, drive its later steps.
class LoginController : public engine::Component {
 public:
  explicit LoginController(LoginUI* loginUI = nullptr) : loginUI(loginUI) {}

  LoginUI* loginUI = nullptr;

  // Sends the texts as they are, empty ones included.
  static void OnEnterButtonClick(const std::string& user, const std::string& password);
  // Both only reopen the notification modal with whatever it showed last.
  static void OnEmailButtonClick();
  static void OnFacebookButtonClick();
  static void OnRecoverButtonClick();
  static void OnRegisterButtonClick();

  // Signs in and keeps the token; `success` runs once it is kept.
  static void Login(const std::string& user, const std::string& password,
                    std::function<void()> success);
  // Fetches the current user into the data store; `success` runs once it is there.
  static void GetUser(std::function<void()> success);

 protected:
  void on_start() override;

 private:
  static void OnLoginError(const API::ErrorProxy& e);
  static void OnGetUserError(const API::ErrorProxy& e);
  static void ShowUnauthorizedErrorMessage();
  static void ShowDefaultErrorMessage();
};

}  // namespace screens
