#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace screens {

class RegisterUI;

// Creates an account and returns to the login screen, where the new player signs in.
// Registration itself neither signs in nor keeps a token.
class RegisterController : public engine::Component {
 public:
  explicit RegisterController(RegisterUI* registerUI = nullptr) : registerUI(registerUI) {}

  RegisterUI* registerUI = nullptr;

  void OnCreateButtonClick(const std::string& name, const std::string& phone,
                           const std::string& email, const std::string& password, bool isOn);
  void OnExitButtonClick();
  void OnTermsButtonClick();

  // Sends the form as it is; `success` runs once the loading modal has closed after the
  // account was created. Every failure tells the player one message.
  static void Register(const std::string& name, const std::string& phone, const std::string& email,
                       const std::string& password, bool isOn, std::function<void()> success);

 protected:
  // Wired before the first frame, so the form never shows its unprepared state.
  void on_wake() override;

 private:
  static void ShowDefaultErrorMessage();
};

}  // namespace screens
