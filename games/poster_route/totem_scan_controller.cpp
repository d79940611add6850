/*
 * Turns a tracked poster code into a ScanData and returns to the route scene, where
 * TotemController judges it. The canScan flag gates both scanning and exit: it is off during the
 * opening grace and again once a poster is accepted. The listener is held only while the component
 * is enabled.
 */
#include "games/poster_route/totem_scan_controller.h"

#include <charconv>

#include "engine/core/routine_waits.h"
#include "engine/log/log.h"
#include "foundation/data_controller.h"
#include "games/poster_route/ar_tracking_code_controller.h"
#include "games/poster_route/scan_data.h"
#include "games/poster_route/totem_scan_ui.h"
#include "shell/fade_manager.h"
#include "shell/scene_name.h"

namespace {

void back_to_route() {
  shell::FadeManager::LoadScene(shell::SceneName::Game_Totem, engine::LoadMode::Single, {}, {},
                                0.5f, 0.5f, false);
}

}  // namespace

void TotemScanController::on_start() {
  start_routine(StartUp());
}

engine::Routine TotemScanController::StartUp() {
  if (totemScanUI) totemScanUI->Initialize({[this] { OnExitButtonClick(); }});
  // Codes and exit presses that arrive during the grace are dropped, not kept for later.
  canScan = false;
  co_await engine::wait_seconds(kGraceSeconds);
  canScan = true;
}

void TotemScanController::on_enable() {
  // An id of 0 means "not registered", so enabling twice in a row does not add a second listener.
  if (arTrackingCodeController && listenerId_ == 0)
    listenerId_ = arTrackingCodeController->OnScanCode.Add(
        [this](const std::string& code) { OnScanCode(code); });
}

void TotemScanController::on_disable() {
  if (arTrackingCodeController && listenerId_ != 0)
    arTrackingCodeController->OnScanCode.Remove(listenerId_);
  // Back to 0 so the next enable registers again.
  listenerId_ = 0;
}

void TotemScanController::OnScanCode(const std::string& posterName) {
  if (!canScan) return;
  std::int32_t number = 0;
  const auto* end = posterName.data() + posterName.size();
  const auto [ptr, ec] = std::from_chars(posterName.data(), end, number);
  // The whole text must be a number: "7" passes, while "7a" stops at the 'a' and an empty text
  // gives an error. A rejected code leaves canScan on, so scanning continues.
  if (ec != std::errc() || ptr != end) {
    // The code controller lets only numbers through; anything else is not a poster.
    engine::log::warning("poster scan: \"" + posterName + "\" is not a poster number");
    return;
  }
  // Switched off before the scene change starts, so another code tracked during the fade cannot
  // replace this one.
  canScan = false;
  Tavrix::DataController::Add(ScanData{number});
  back_to_route();
}

void TotemScanController::OnExitButtonClick() {
  if (canScan) back_to_route();
}
