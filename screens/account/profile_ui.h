#pragma once

#include "engine/core/component.h"
#include "screens/account/profile_ui_parameters.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

namespace screens {

// The profile screen's widgets: name and phone fields, save, sign-out, terms and exit.
class ProfileUI : public engine::Component {
 public:
  engine::Button* exitButton = nullptr;
  engine::TextField* nameInputField = nullptr;
  engine::TextField* phoneInputField = nullptr;
  engine::Button* logoutButton = nullptr;
  engine::Button* saveButton = nullptr;
  engine::Button* termsButton = nullptr;

  // Fills the two fields from the record; save reads them at the moment of the click.
  void Initialize(ProfileUI_Parameters parameters);
};

}  // namespace screens
