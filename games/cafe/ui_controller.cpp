/*
 * Hooks the close button, when one is set, to a load of the main menu and holds the connection in
 * click_.
 */
#include "games/cafe/ui_controller.h"

#include "engine/ui/button.h"
#include "shell/fade_manager.h"
#include "shell/scene_name.h"

void UIController::on_start() {
  if (!closeButton) return;
  click_ = closeButton->add_listener([] {
    shell::FadeManager::LoadScene(shell::SceneName::MainMenu, engine::LoadMode::Single, {}, {},
                                  0.5f, 0.5f, false);
  });
}
