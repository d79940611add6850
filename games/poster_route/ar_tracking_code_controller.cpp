/*
 * Gathers the poster codes from the tracker's reference library on waking, then passes on the
 * updated images whose names are among them. The subscription runs from enable to disable, and a
 * subscription_ of 0 stands for none, so enabling twice does not subscribe twice.
 */
#include "games/poster_route/ar_tracking_code_controller.h"

#include <algorithm>
#include <cctype>

#include "engine/log/log.h"

// Ids count up from 1 and are not handed out again, so a stale id cannot remove a later listener.
int ArTrackingCodeController::MulticastAction::Add(Listener l) {
  listeners.emplace_back(nextId, std::move(l));
  return nextId++;
}

void ArTrackingCodeController::MulticastAction::Remove(int id) {
  std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void ArTrackingCodeController::MulticastAction::Invoke(const std::string& code) const {
  // A copy, so a listener that leaves (or a scene change it starts) does not upset the loop.
  const auto snapshot = listeners;
  // A listener removed by an earlier one in this same round is still called, because the copy
  // keeps it.
  for (const auto& [id, listener] : snapshot)
    if (listener) listener(code);
}

bool ArTrackingCodeController::IsPosterCode(const std::string& name) {
  // Nine digits at most keep the number within 32 bits: 999999999 fits, while a ten-digit name
  // might not.
  return !name.empty() && name.size() <= 9 &&
         std::all_of(name.begin(), name.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

void ArTrackingCodeController::on_wake() {
  if (!imageTracker) {
    engine::log::error("ArTrackingCodeController: imageTracker is not set; no poster is read");
    return;
  }
  const auto& library = imageTracker->reference_library();
  for (std::size_t i = 0; i < library.count(); ++i) {
    const std::string& name = library.name(i);
    if (!IsPosterCode(name)) {
      engine::log::warning("poster scan: reference image \"" + name +
                           "\" is not a poster number; it is left out");
      continue;
    }
    spawnedCodes[name] = name;
  }
}

void ArTrackingCodeController::on_enable() {
  if (imageTracker && subscription_ == 0)
    subscription_ = imageTracker->subscribe(
        [this](const engine::TrackedImagesChanged& report) { ImageChanged(report); });
}

void ArTrackingCodeController::on_disable() {
  if (imageTracker && subscription_ != 0) imageTracker->unsubscribe(subscription_);
  subscription_ = 0;
}

void ArTrackingCodeController::ImageChanged(const engine::TrackedImagesChanged& report) {
  for (const auto& image : report.updated) {
    const auto code = spawnedCodes.find(image.reference_name);
    if (code == spawnedCodes.end()) continue;
    if (image.state != engine::TrackingState::Tracking) continue;
    // Nothing remembers what was already told, so listeners must cope with the same code arriving
    // again and again while a poster stays in view.
    if (!OnScanCode.empty()) OnScanCode.Invoke(code->second);
  }
}
