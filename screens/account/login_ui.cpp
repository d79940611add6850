/*
 * Connects the login screen's buttons to the callbacks it is given. The enter button passes on the
 * two typed texts, while the other four buttons only forward the click.
 */
#include "screens/account/login_ui.h"

#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "screens/account/ui_wiring.h"

namespace screens {

void LoginUI::Initialize(LoginUI_Parameters parameters) {
  using ui_wiring::AddClick;
  AddClick(enterButton, "LoginUI", "enterButton",
           [this, onEnter = std::move(parameters.OnEnterButtonClick)] {
             // Calling an empty std::function throws std::bad_function_call, so a click without a
             // callback ends here, before either field is read.
             if (!onEnter) return;
             onEnter(ui_wiring::TextOf(userInputField, "LoginUI", "userInputField"),
                     ui_wiring::TextOf(passwordInputField, "LoginUI", "passwordInputField"));
           });
  AddClick(emailButton, "LoginUI", "emailButton",
           ui_wiring::IfPresent(std::move(parameters.OnEmailButtonClick)));
  AddClick(facebookButton, "LoginUI", "facebookButton",
           ui_wiring::IfPresent(std::move(parameters.OnFacebookButtonClick)));
  AddClick(recoverButton, "LoginUI", "recoverButton",
           ui_wiring::IfPresent(std::move(parameters.OnRecoverButtonClick)));
  AddClick(registerButton, "LoginUI", "registerButton",
           ui_wiring::IfPresent(std::move(parameters.OnRegisterButtonClick)));
}

}  // namespace screens
