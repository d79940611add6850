/*
 * Sets up the registration form and hands the typed texts to the create callback. Initialize keeps
 * the create button off while it wires the other controls, then turns it on and adds its click.
 * After that, a change of the toggle switches the button through OnToggleSelect.
 */
#include "screens/account/register_ui.h"

#include <utility>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "engine/ui/toggle.h"
#include "screens/account/ui_wiring.h"

namespace screens {

namespace {

constexpr const char* kOwner = "RegisterUI";

}  // namespace

void RegisterUI::Initialize(RegisterUI_Parameters parameters) {
  using ui_wiring::AddClick;
  if (createButton) createButton->set_interactable(false);
  if (termsToggle) termsToggle->set_is_on(false);

  AddClick(termsButton, kOwner, "termsButton",
           ui_wiring::IfPresent(std::move(parameters.OnTermsButtonClick)));
  AddClick(exitButton, kOwner, "exitButton",
           ui_wiring::IfPresent(std::move(parameters.OnExitButtonClick)));
  // Added after the toggle was reset, so on the first call the reset does not reach
  // OnToggleSelect.
  if (termsToggle) termsToggle->add_listener([this](bool state) { OnToggleSelect(state); });

  if (termsButton) termsButton->object().set_active(false);
  if (termsToggle) termsToggle->object().set_active(false);

  if (createButton) createButton->set_interactable(true);
  AddClick(createButton, kOwner, "createButton",
           [this, onCreate = std::move(parameters.OnCreateButtonClick)] {
             // Tested before the fields are read, since calling an empty std::function would
             // throw.
             if (!onCreate) return;
             onCreate(ui_wiring::TextOf(nameInputField, kOwner, "nameInputField"),
                      ui_wiring::TextOf(phoneInputField, kOwner, "phoneInputField"),
                      ui_wiring::TextOf(emailInputField, kOwner, "emailInputField"),
                      ui_wiring::TextOf(passwordInputField, kOwner, "passwordInputField"), true);
           });
}

void RegisterUI::OnToggleSelect(bool state) {
  if (createButton) createButton->set_interactable(state);
}

}  // namespace screens
