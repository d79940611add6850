#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ar/image_tracker.h"
#include "engine/core/component.h"

// Turns the camera tracker's reports into poster codes: every updated image that is fully
// tracked is told to the listeners by its reference name ("1" to "8"), at every update.
class ArTrackingCodeController : public engine::Component {
 public:
  using Listener = std::function<void(const std::string&)>;

  // Listeners of each recognised poster code, by id so they can leave again.
  struct MulticastAction {
    int Add(Listener l);
    void Remove(int id);
    void Invoke(const std::string& code) const;
    bool empty() const { return listeners.empty(); }
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
  };

  MulticastAction OnScanCode;
  std::map<std::string, std::string> spawnedCodes;
  engine::ImageTracker* imageTracker = nullptr;

  // True when a reference name is a poster code: decimal digits only, as a number fits.
  static bool IsPosterCode(const std::string& name);
  void ImageChanged(const engine::TrackedImagesChanged& report);

 protected:
  void on_wake() override;
  void on_enable() override;
  void on_disable() override;

 private:
  engine::ImageTracker::SubscriptionId subscription_ = 0;
};
