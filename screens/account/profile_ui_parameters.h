#pragma once

#include <functional>
#include <string>

namespace screens {

// What the profile screen starts from (the stored user's name and phone) and its callbacks.
// Any callback may be empty.
struct ProfileUI_Parameters {
  std::string name;
  std::string phone;
  std::function<void()> OnExitButtonClick;
  std::function<void(const std::string& name, const std::string& phone)> OnSaveButtonClick;
  std::function<void()> OnLogoutButtonClick;
  std::function<void()> OnTermsButtonClick;
};

}  // namespace screens
