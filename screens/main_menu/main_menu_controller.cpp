/*
 * Wires the menu buttons to static handlers, then makes sure a signed-in user is in the data
 * store. With none stored, the loading modal opens first and its callback starts GetUser. Success
 * closes the modal and then stores the user; failure closes it and then passes the error to
 * OnGetUserError, which fades to the login scene and raises a notification there. The callbacks
 * are static functions or lambdas over copied values, so none of them needs this object to be
 * alive still.
 */
#include "screens/main_menu/main_menu_controller.h"

#include <string>
#include <utility>

#include "api/account/user_api.h"
#include "api/account/user_data.h"
#include "api/api_factory.h"
#include "api/error_proxy.h"
#include "api/player_message.h"
#include "engine/log/log.h"
#include "foundation/data_controller.h"
#include "screens/main_menu/main_menu_ui.h"
#include "screens/main_menu/outside_pages.h"
#include "shell/fade_manager.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "shell/notification.h"
#include "shell/scene_name.h"

namespace screens {

namespace {

// Shown instead of an error that carries no text at all, so the player never meets an empty
// notification after being sent back to sign in.
constexpr const char* kDefaultErrorMessage = "ALGO DE ERRADO ACONTECEU, TENTE NOVAMENTE MAIS TARDE";

// Both outcomes of the fetch end here, and what follows them is passed in as onClosed instead of
// running alongside the close.
void CloseLoading(std::function<void()> onClosed) {
  shell::ModalManager::CloseModal(shell::ModalName::Modal_Loading, false, true,
                                  std::move(onClosed));
}

}  // namespace

void MainMenuController::on_start() {
  if (!mainMenuUI) {
    // A missing menu skips only the wiring; the user check below still runs.
    engine::log::error("MainMenuController: mainMenuUI is not set; the menu stays unwired");
  } else {
    MainMenuUI_Parameters parameters;
    parameters.OnProfileButtonClick = &MainMenuController::OnProfileButtonClick;
    parameters.OnCafeButtonClick = &MainMenuController::OnCafeButtonClick;
    parameters.OnTotemButtonClick = &MainMenuController::OnTotemButtonClick;
    parameters.OnStickerButtonClick = &MainMenuController::OnStickerButtonClick;
    parameters.OnDigitalPrintButtonClick = &MainMenuController::OnDigitalPrintButtonClick;
    parameters.OnFacebookButtonClick = &MainMenuController::OnFacebookButtonClick;
    parameters.OnInstagramButtonClick = &MainMenuController::OnInstagramButtonClick;
    parameters.OnYoutubeButtonClick = &MainMenuController::OnYoutubeButtonClick;
    parameters.OnLinkedinButtonClick = &MainMenuController::OnLinkedinButtonClick;
    mainMenuUI->Initialize(std::move(parameters));
  }

  // A user already in the store ends the start here, with no modal and no request.
  if (Tavrix::DataController::Exist<API::UserData>()) return;
  // The request is started from the modal's open callback, so that a quick answer does not ask to
  // close a modal that has not opened yet.
  shell::ModalManager::OpenModal(shell::ModalName::Modal_Loading, true,
                                 [] { GetUser(&MainMenuController::OnGetUserError); });
}

void MainMenuController::GetUser(std::function<void(const API::ErrorProxy&)> OnError) {
  // The inner lambda copies the error, since the reference passed in may be gone by the time the
  // modal has closed.
  auto failed = [OnError](const API::ErrorProxy& e) {
    CloseLoading([OnError, e] {
      if (OnError) OnError(e);
    });
  };
  auto* api = API::APIFactory::GetApi<API::UserAPI>();
  // A missing API takes the same route as a failed request, so the loading modal is closed here
  // too instead of staying up.
  if (!api) {
    API::ErrorProxy e;
    e.statusCode = API::StatusCode::Unknown;
    e.message = "UserAPI is not registered";
    failed(e);
    return;
  }
  api->GetMe(
      [](API::UserProxy proxy) {
        // The user enters the store only once the modal has closed; until then readers of the
        // store find none.
        CloseLoading([proxy] { Tavrix::DataController::Add(API::UserData(proxy)); });
      },
      [failed](API::ErrorProxy e) { failed(e); });
}

void MainMenuController::OnGetUserError(const API::ErrorProxy& e) {
  // The log gets the raw status and message, while the player gets the text PlayerMessage returns.
  engine::log::error("Fetching the signed-in user failed (status " +
                     std::to_string(static_cast<int>(e.statusCode)) + "): " + e.message);
  // The stored token is left alone: the next start-up comes back here and tries again.
  std::string message = API::PlayerMessage(e, kDefaultErrorMessage);
  // The empty braces are the unused OnComplete; the lambda is OnFinishFadeIn, so it runs once the
  // login screen is uncovered. The notification is stored before its modal opens, so that it is
  // there to be read.
  shell::FadeManager::LoadScene(shell::SceneName::Login, engine::LoadMode::Single, {}, [message] {
    Tavrix::DataController::Add(shell::Notification{message});
    shell::ModalManager::OpenModal(shell::ModalName::Modal_Notification, true);
  });
}

void MainMenuController::OnProfileButtonClick() {
  shell::FadeManager::LoadScene(shell::SceneName::Profile);
}

void MainMenuController::OnStickerButtonClick() {
  shell::FadeManager::LoadScene(shell::SceneName::StickersDownload);
}

void MainMenuController::OnDigitalPrintButtonClick() {
  shell::FadeManager::LoadScene(shell::SceneName::DigitalPrintsDownload);
}

void MainMenuController::OnCafeButtonClick() {
  shell::FadeManager::LoadScene(shell::SceneName::Game_Cafe);
}

void MainMenuController::OnTotemButtonClick() {
  shell::FadeManager::LoadScene(shell::SceneName::Game_Totem);
}

// Open logs its own failures, so this handler and the three below ignore the bool it returns.
void MainMenuController::OnFacebookButtonClick() {
  outside_pages::Open(outside_pages::kFacebook);
}

void MainMenuController::OnInstagramButtonClick() {
  outside_pages::Open(outside_pages::kInstagram);
}

void MainMenuController::OnYoutubeButtonClick() {
  outside_pages::Open(outside_pages::kYoutube);
}

void MainMenuController::OnLinkedinButtonClick() {
  outside_pages::Open(outside_pages::kLinkedin);
}

}  // namespace screens
