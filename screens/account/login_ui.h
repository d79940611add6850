#pragma once

#include "engine/core/component.h"
#include "screens/account/login_ui_parameters.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

namespace screens {

// The login screen's widgets. The scene builder sets the references; Initialize wires them to
// the controller's callbacks.
class LoginUI : public engine::Component {
 public:
  engine::TextField* userInputField = nullptr;
  engine::TextField* passwordInputField = nullptr;
  engine::Button* enterButton = nullptr;
  engine::Button* emailButton = nullptr;
  engine::Button* facebookButton = nullptr;
  engine::Button* recoverButton = nullptr;
  engine::Button* registerButton = nullptr;

  // The enter button reads both fields at the moment of the click, so the player can edit
  // them up to the last moment.
  void Initialize(LoginUI_Parameters parameters);
};

}  // namespace screens
