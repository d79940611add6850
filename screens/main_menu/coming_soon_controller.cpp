#include "screens/main_menu/coming_soon_controller.h"

#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "shell/fade_manager.h"
#include "shell/scene_name.h"

namespace screens {

void ComingSoonController::on_start() {
  if (!backButton) {
    engine::log::warning("ComingSoonController: backButton is not set; only the back key leaves");
    return;
  }
  // One press is enough: a second one during the fade would queue a second scene change.
  backButton->add_listener([this] {
    if (leaving_) return;
    leaving_ = true;
    OnBackButtonClick();
  });
}

void ComingSoonController::on_update() {
  if (leaving_ || !engine::Input::exists()) return;
  if (!engine::Input::current().back_pressed_this_frame()) return;
  leaving_ = true;
  OnBackButtonClick();
}

void ComingSoonController::OnBackButtonClick() {
  shell::FadeManager::LoadScene(shell::SceneName::MainMenu);
}

}  // namespace screens
