/*
 * Polls the screen on enabling and, while the update flag is set, every frame. Refresh stops when
 * nothing differs from the stored values; otherwise ApplySafeArea turns the rectangle into
 * anchors.
 */
#include "shell/safe_area_ui.h"

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/rect_transform.h"

namespace shell {

void SafeAreaUI::on_wake() {
  _rectTransform = object().get_component<engine::RectTransform>();
  if (!_rectTransform)
    engine::log::warning("safe-area panel '" + object().name() + "' has no rectangle to fit");
}

void SafeAreaUI::on_enable() {
  Refresh();
}

void SafeAreaUI::on_update() {
  if (update) Refresh();
}

void SafeAreaUI::Refresh() {
  const engine::Screen& screen = engine::Platform::current().screen();
  engine::Rect safeArea = screen.safe_area();
  ScreenSize size{screen.width(), screen.height()};
  if (safeArea == _lastSafeArea && size == _lastScreenSize &&
      screen.orientation() == _lastScreenOrientation)
    return;
  _lastScreenSize = size;
  _lastScreenOrientation = screen.orientation();
  ApplySafeArea(safeArea, size);
}

void SafeAreaUI::ApplySafeArea(engine::Rect r, ScreenSize screen) {
  // Stored before the ignore flags widen r: Refresh compares it with the raw rectangle, and a
  // widened copy would differ every frame.
  _lastSafeArea = r;
  if (!_rectTransform || screen.width <= 0 || screen.height <= 0) return;
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  if (ignoreXAxis) {
    r.x = 0;
    r.width = w;
  }
  if (ignoreYAxis) {
    r.y = 0;
    r.height = h;
  }
  // Anchors are fractions of the screen: on 1000 x 2000, a rectangle at y 100 with height 1800
  // spans 0.05 to 0.95.
  _rectTransform->anchor_min = {r.x / w, r.y / h};
  _rectTransform->anchor_max = {(r.x + r.width) / w, (r.y + r.height) / h};
}

}  // namespace shell
