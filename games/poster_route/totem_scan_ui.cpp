/*
 * Forwards presses of the exit button to the given callback; a missing button or empty callback is
 * ignored.
 */
#include "games/poster_route/totem_scan_ui.h"

#include "engine/ui/button.h"

void TotemScanUI::Initialize(TotemScanUI_Parameters parameters) {
  if (!exitButton) return;
  exitButton->add_listener([on = std::move(parameters.OnExitButtonClick)] {
    if (on) on();
  });
}
