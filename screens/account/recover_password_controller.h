#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "screens/account/recover_password_screen.h"

namespace screens {

class RecoverPasswordUI;

// Sets a new password with a code that the backend e-mails. The code is not checked on its
// own: it travels with the new password in the reset request, and the backend's answer decides.
class RecoverPasswordController : public engine::Component {
 public:
  explicit RecoverPasswordController(RecoverPasswordUI* recoverPasswordUI = nullptr)
      : recoverPasswordUI(recoverPasswordUI) {}

  RecoverPasswordUI* recoverPasswordUI = nullptr;

  void OnSendCodeButtonClick(const std::string& email);
  void OnHasCodeButtonClick();
  // Keeps the code for the reset request; the switch that follows empties its field.
  void OnCheckCodeButtonClick(const std::string& code);
  void OnResendButtonClick();
  void OnChangeButtonClick(const std::string& newPassword, const std::string& confirmPassword);
  void OnExitButtonClick();

  // Each runs one request behind the loading modal; `success` runs after the modal closed.
  static void SendCode(const std::string& email, std::function<void()> success);
  static void UpdatePassword(const std::string& code, const std::string& newPassword,
                             std::function<void()> success);

  // The code typed on the WriteCode panel. A reset code is a secret: never logged or shown.
  const std::string& code() const { return _code; }

 protected:
  void on_start() override;

 private:
  // Selects a panel, animated, if this screen still exists when asked.
  std::function<void()> SelectLater(RecoverPasswordScreen screen);
  void Select(RecoverPasswordScreen screen);

  static void BackToLogin();

  std::string _code;
  // Callbacks that outlive a request hold this weakly, so an answer arriving after the
  // screen was left does nothing.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace screens
