#pragma once

#include <functional>
#include <string>

namespace screens {

// The recovery screen's callbacks, handed by the controller to the UI. Any may be empty.
struct RecoverPasswordUI_Parameters {
  std::function<void(const std::string& email)> OnSendCodeButtonClick;
  std::function<void()> OnHasCodeButtonClick;
  std::function<void(const std::string& code)> OnCheckCodeButtonClick;
  std::function<void()> OnResendButtonClick;
  std::function<void(const std::string& newPassword, const std::string& confirmPassword)>
      OnChangeButtonClick;
  std::function<void()> OnExitButtonClick;
};

}  // namespace screens
