/*
 * Connects the prints view's buttons to leaving the screen and to saving a print in the gallery.
 * on_start hands the view two callbacks that capture this controller. A download click then passes
 * through the unlock check, the loading modal, the gallery save and finally a notification modal.
 */
#include "rewards/digital_prints_download_controller.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "foundation/data_controller.h"
#include "rewards/all_rewards.h"
#include "rewards/digital_prints_download_ui.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "shell/notification.h"

namespace {

// Stores the message before opening the modal, so the record is already in place when it opens.
void Notify(const char* message, bool success = false) {
  Tavrix::DataController::Add(shell::Notification{message, success});
  shell::ModalManager::OpenModal(shell::ModalName::Modal_Notification, true);
}

}  // namespace

void DigitalPrintsDownloadController::on_start() {
  if (!digitalDownloadUI) {
    engine::log::error("DigitalPrintsDownloadController: digitalDownloadUI is not set");
    return;
  }
  DigitalPrintsDownloadUI_Parameters parameters;
  parameters.OnWallpaperButtonClick = [this](std::shared_ptr<const engine::Texture> texture) {
    OnWallpaperButtonClick(std::move(texture));
  };
  parameters.OnExitButtonClick = [this] { OnExitButtonClick(); };
  digitalDownloadUI->Initialize(std::move(parameters));
}

void DigitalPrintsDownloadController::OnExitButtonClick() {
  exit_.Leave();
}

void DigitalPrintsDownloadController::OnWallpaperButtonClick(
    std::shared_ptr<const engine::Texture> texture) {
  const auto unlocked = allRewards ? allRewards->GetUnlockedDigitalPrints(Game::All)
                                   : std::vector<std::shared_ptr<const engine::Texture>>{};
  // Compares pointers, not pixels: a print passes only if the unlocked list holds the very same
  // texture object.
  if (!texture || std::find(unlocked.begin(), unlocked.end(), texture) == unlocked.end()) {
    Notify(kLockedMessage);
    return;
  }
  // Nothing here refers to this screen: the report may come back after it has gone.
  shell::ModalManager::OpenModal(shell::ModalName::Modal_Loading, true, [texture] {
    engine::Platform::current().gallery().save(
        texture, kAlbum, texture->name + ".jpg", [](bool success, const std::string&) {
          // The outcome is reported from the closing callback, so the notification follows the
          // loading modal.
          shell::ModalManager::CloseModal(shell::ModalName::Modal_Loading, false, true, [success] {
            Notify(success ? kSavedMessage : kFailedMessage, success);
          });
        });
  });
}
