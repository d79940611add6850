#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/media/texture.h"
#include "shell/scene_name.h"
#include "shell/screen_exit.h"

class AllRewards;
class DigitalPrintsDownloadUI;

// The prints screen's actions: back to the menu, and saving the shown print into the player's
// pictures, in the album "Morvain Wallpapers".
class DigitalPrintsDownloadController : public engine::Component {
 public:
  static constexpr const char* kAlbum = "Morvain Wallpapers";
  static constexpr const char* kLockedMessage = "WALLPAPER BLOQUEADO.";
  static constexpr const char* kSavedMessage = "WALLPAPER SALVO NA GALERIA COM SUCESSO";
  static constexpr const char* kFailedMessage = "ALGO DE ERRADO ACONTECEU AO SALVAR O WALLPAPER";

  DigitalPrintsDownloadUI* digitalDownloadUI = nullptr;
  std::shared_ptr<AllRewards> allRewards;

  void OnExitButtonClick();
  void OnWallpaperButtonClick(std::shared_ptr<const engine::Texture> texture);

 protected:
  void on_start() override;

 private:
  shell::ScreenExit exit_{shell::SceneName::MainMenu};
};
