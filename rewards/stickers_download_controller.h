#pragma once

#include <string>

#include "engine/core/component.h"
#include "rewards/game.h"
#include "shell/scene_name.h"
#include "shell/screen_exit.h"

class StickersDownloadUI;

// The sticker screen's actions: back to the menu, and a group's pack export.
class StickersDownloadController : public engine::Component {
 public:
  static constexpr const char* kSuccessMessage = "STICKER BAIXADO COM SUCESSO.";
  static constexpr const char* kFailureMessage =
      "ALGO DE ERRADO ACONTECEU, TENTE NOVAMENTE MAIS TARDE";

  std::string cafePackage;   // the café pack's description, as text
  std::string totemPackage;  // the poster-route pack's description
  StickersDownloadUI* stickersDownloadUI = nullptr;

  void OnExitButtonClick();
  void OnWallpaperButtonClick(Game game);

 protected:
  void on_start() override;

 private:
  shell::ScreenExit exit_{shell::SceneName::MainMenu};
};
