#pragma once

#include <functional>
#include <string>

namespace screens {

// The login screen's callbacks, handed by the controller to the UI. Any may be empty.
struct LoginUI_Parameters {
  std::function<void(const std::string& user, const std::string& password)> OnEnterButtonClick;
  std::function<void()> OnEmailButtonClick;
  std::function<void()> OnFacebookButtonClick;
  std::function<void()> OnRecoverButtonClick;
  std::function<void()> OnRegisterButtonClick;
};

}  // namespace screens
