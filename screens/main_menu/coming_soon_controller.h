#pragma once

#include "engine/core/component.h"
#include "shell/scene_name.h"
#include "shell/screen_exit.h"

namespace engine {
class Button;
}

namespace screens {

// A screen whose content is not in the game yet: it says so and leads back to the main menu
// through its back button (which the back key presses too).
class ComingSoonController : public engine::Component {
 public:
  engine::Button* backButton = nullptr;

 protected:
  void on_start() override;

 private:
  shell::ScreenExit exit_{shell::SceneName::MainMenu};
};

}  // namespace screens
