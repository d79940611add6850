/*
 * Puts the given name and phone into the form and links its buttons to the callbacks. Save hands
 * back the current texts of both fields; exit, sign-out and terms just forward the click.
 */
#include "screens/account/profile_ui.h"

#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "screens/account/ui_wiring.h"

namespace screens {

namespace {

constexpr const char* kOwner = "ProfileUI";

}  // namespace

void ProfileUI::Initialize(ProfileUI_Parameters parameters) {
  using ui_wiring::AddClick;
  using ui_wiring::IfPresent;
  // A missing field is skipped and the rest of the screen is still wired. The texts can be moved
  // out because parameters is this method's own copy.
  if (nameInputField) nameInputField->set_text(std::move(parameters.name));
  if (phoneInputField) phoneInputField->set_text(std::move(parameters.phone));

  AddClick(exitButton, kOwner, "exitButton", IfPresent(std::move(parameters.OnExitButtonClick)));
  AddClick(saveButton, kOwner, "saveButton",
           [this, onSave = std::move(parameters.OnSaveButtonClick)] {
             if (!onSave) return;
             onSave(ui_wiring::TextOf(nameInputField, kOwner, "nameInputField"),
                    ui_wiring::TextOf(phoneInputField, kOwner, "phoneInputField"));
           });
  AddClick(logoutButton, kOwner, "logoutButton",
           IfPresent(std::move(parameters.OnLogoutButtonClick)));
  AddClick(termsButton, kOwner, "termsButton", IfPresent(std::move(parameters.OnTermsButtonClick)));
}

}  // namespace screens
