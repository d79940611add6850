#pragma once

#include <string>

#include "api/account/user_data.h"
#include "engine/core/component.h"

namespace screens {

class ProfileUI;

// Shows the signed-in player's name and phone, saves changes to them, opens the terms page and
// signs out. E-mail and password are not edited here.
class ProfileController : public engine::Component {
 public:
  explicit ProfileController(ProfileUI* profileUI = nullptr) : profileUI(profileUI) {}

  ProfileUI* profileUI = nullptr;

  void OnExitButtonClick();
  // Sends the texts as they are, changed or not; the update never carries the e-mail.
  void OnSaveButtonClick(const std::string& name, const std::string& phone);
  // Forgets the token and returns to the login screen, without a confirmation step.
  static void OnLogoutButtonClick();
  void OnTermsButtonClick();

  // The user the screen started from: every save of this visit addresses its id.
  const API::UserData& user() const { return _user; }

 protected:
  void on_start() override;

 private:
  static void ShowSuccessModal();
  static void ShowDefaultErrorMessage();

  API::UserData _user;
};

}  // namespace screens
