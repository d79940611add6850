#pragma once

#include "engine/core/component.h"
#include "engine/platform/rect.h"
#include "engine/platform/screen_orientation.h"

namespace engine {
class RectTransform;
}

namespace shell {

// Keeps a panel inside the screen's safe area (free of notches and system bars) by turning
// that rectangle into the panel's anchors, re-applied whenever the safe area, the screen size
// or the orientation changes. Either axis can be left spanning the whole screen.
class SafeAreaUI : public engine::Component {
 public:
  explicit SafeAreaUI(bool ignoreXAxis = false, bool ignoreYAxis = false, bool update = true)
      : update(update), ignoreXAxis(ignoreXAxis), ignoreYAxis(ignoreYAxis) {}

 protected:
  void on_wake() override;
  void on_enable() override;
  void on_update() override;

 private:
  struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
  };

  void Refresh();
  void ApplySafeArea(engine::Rect r, ScreenSize screen);

  engine::Rect _lastSafeArea{};
  ScreenSize _lastScreenSize{};
  // Never a real orientation, so the first check always applies.
  engine::ScreenOrientation _lastScreenOrientation = engine::ScreenOrientation::AutoRotation;
  engine::RectTransform* _rectTransform = nullptr;
  bool update = true;
  bool ignoreXAxis = false;
  bool ignoreYAxis = false;
};

}  // namespace shell
