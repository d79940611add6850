#pragma once

#include "engine/core/component.h"
#include "screens/account/register_ui_parameters.h"

namespace engine {
class Button;
class TextField;
class Toggle;
}  // namespace engine

namespace screens {

// The registration form's widgets. The scene builder sets the references; Initialize prepares
// the form and wires it to the controller's callbacks.
class RegisterUI : public engine::Component {
 public:
  engine::TextField* nameInputField = nullptr;
  engine::TextField* phoneInputField = nullptr;
  engine::TextField* emailInputField = nullptr;
  engine::TextField* passwordInputField = nullptr;
  engine::Button* termsButton = nullptr;
  engine::Toggle* termsToggle = nullptr;
  engine::Button* createButton = nullptr;
  engine::Button* exitButton = nullptr;

  // The terms toggle and its link are wired and then hidden: acceptance is stated by every
  // registration, so the create button stays usable and always sends isOn = true.
  void Initialize(RegisterUI_Parameters parameters);

  // The create button is usable exactly while the terms are accepted.
  void OnToggleSelect(bool state);
};

}  // namespace screens
