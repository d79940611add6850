#pragma once

#include <functional>

#include "engine/core/component.h"

namespace API {
class ErrorProxy;
}

namespace screens {

class MainMenuUI;

// The hub of the game. On its first frame it wires the menu and, when no signed-in user is in
// memory (a start-up with a stored token), fetches one behind the loading modal; a failed fetch
// leads back to the login screen with the error's message. Keeps no state of its own: the
// fetch completes through the managers even while the scene changes under it.
class MainMenuController : public engine::Component {
 public:
  explicit MainMenuController(MainMenuUI* mainMenuUI = nullptr) : mainMenuUI(mainMenuUI) {}

  MainMenuUI* mainMenuUI = nullptr;

  static void OnProfileButtonClick();
  static void OnStickerButtonClick();
  static void OnDigitalPrintButtonClick();
  static void OnCafeButtonClick();
  static void OnTotemButtonClick();
  static void OnFacebookButtonClick();
  static void OnInstagramButtonClick();
  static void OnYoutubeButtonClick();
  static void OnLinkedinButtonClick();

  // Fetches the current user into the data store, closing the loading modal either way;
  // `OnError` (may be empty) runs once the modal has closed after a failure.
  static void GetUser(std::function<void(const API::ErrorProxy&)> OnError);

 protected:
  void on_start() override;

 private:
  static void OnGetUserError(const API::ErrorProxy& e);
};

}  // namespace screens
