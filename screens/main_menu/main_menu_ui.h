#pragma once

#include <memory>

#include "engine/core/component.h"
#include "screens/main_menu/main_menu_ui_parameters.h"

class AllRewards;

namespace engine {
class Button;
}

namespace screens {

// The main menu's widgets. The scene builder sets the references; Initialize wires them to the
// controller's callbacks and enables the collection buttons by what has been unlocked.
class MainMenuUI : public engine::Component {
 public:
  engine::Button* profileButton = nullptr;
  engine::Button* cafeButton = nullptr;
  engine::Button* totemButton = nullptr;
  // Shared with every other scene that shows the catalogue; the menu only reads unlock flags.
  std::shared_ptr<AllRewards> allRewards;
  engine::Button* stickerButton = nullptr;
  engine::Button* digitalPrintButton = nullptr;
  engine::Button* facebookButton = nullptr;
  engine::Button* instagramButton = nullptr;
  engine::Button* youtubeButton = nullptr;
  engine::Button* linkedinButton = nullptr;

  void Initialize(MainMenuUI_Parameters parameters);

 private:
  void SetCollectionButtons();
};

}  // namespace screens
