#include "rewards/stickers_download_controller.h"

#include "engine/log/log.h"
#include "foundation/data_controller.h"
#include "rewards/orvel_sticker_manager.h"
#include "rewards/stickers_download_ui.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "shell/notification.h"

void StickersDownloadController::on_start() {
  if (!stickersDownloadUI) {
    engine::log::error("StickersDownloadController: stickersDownloadUI is not set");
    return;
  }
  StickerDownloadUI_Parameters parameters;
  parameters.OnWallpaperButtonClick = [this](Game game) { OnWallpaperButtonClick(game); };
  parameters.OnExitButtonClick = [this] { OnExitButtonClick(); };
  stickersDownloadUI->Initialize(std::move(parameters));
}

void StickersDownloadController::OnExitButtonClick() {
  exit_.Leave();
}

void StickersDownloadController::OnWallpaperButtonClick(Game game) {
  std::string json;
  if (game == Game::Cafe)
    json = cafePackage;
  else if (game == Game::Totem)
    json = totemPackage;
  else
    return;
  // The export converts and writes a whole pack, so it runs off the frame behind the loading
  // modal. Nothing here refers to this screen: the answer may come after it has gone.
  shell::ModalManager::OpenModal(shell::ModalName::Modal_Loading, true, [json] {
    OrvelStickerManager::ShareStickerPack(json, [](std::optional<bool> exported) {
      shell::ModalManager::CloseModal(shell::ModalName::Modal_Loading, false, true, [exported] {
        // The bridge itself failed: it has said so in the log and no notice is shown.
        if (!exported) return;
        // Only a pack the plug-in really wrote is reported as downloaded.
        Tavrix::DataController::Add(
            shell::Notification{*exported ? kSuccessMessage : kFailureMessage, *exported});
        shell::ModalManager::OpenModal(shell::ModalName::Modal_Notification, true);
      });
    });
  });
}
