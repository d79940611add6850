/*
 * At start, hooks the back button to exit_, which is built with the main menu as its target scene.
 */
#include "screens/main_menu/coming_soon_controller.h"

#include "engine/log/log.h"
#include "engine/ui/button.h"

namespace screens {

void ComingSoonController::on_start() {
  if (!backButton) {
    engine::log::warning("ComingSoonController: backButton is not set; the screen has no way back");
    return;
  }
  backButton->add_listener([this] { exit_.Leave(); });
}

}  // namespace screens
