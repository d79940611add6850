#pragma once

#include <functional>
#include <string>

namespace screens {

// The registration screen's callbacks, handed by the controller to the UI. Any may be empty.
struct RegisterUI_Parameters {
  std::function<void(const std::string& name, const std::string& phone, const std::string& email,
                     const std::string& password, bool isOn)>
      OnCreateButtonClick;
  std::function<void()> OnExitButtonClick;
  std::function<void()> OnTermsButtonClick;
};

}  // namespace screens
