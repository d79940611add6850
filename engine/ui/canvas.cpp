/*
 * Converts between screen pixels and canvas units, using the running platform's screen or else a
 * process-wide fallback size. Nothing is cached, so each call follows the current screen.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/platform/platform.h"

namespace engine {

namespace {
int g_fallback_width = static_cast<int>(Canvas::kReferenceWidth);
int g_fallback_height = static_cast<int>(Canvas::kReferenceHeight);

void screen_size(int& w, int& h) {
  if (Platform::exists()) {
    const Screen& s = Platform::current().screen();
    w = s.width();
    h = s.height();
  } else {
    w = g_fallback_width;
    h = g_fallback_height;
  }
  // A screen without a usable size is treated as the reference, giving scale 1.
  if (w <= 0 || h <= 0) {
    w = static_cast<int>(Canvas::kReferenceWidth);
    h = static_cast<int>(Canvas::kReferenceHeight);
  }
}
}  // namespace

float Canvas::scale_factor_for_screen(int width, int height) {
  if (width <= 0 || height <= 0) return 1;
  // The smaller ratio keeps the whole reference visible: 1080x2400 gives min(1, 1.25) = 1 and a
  // canvas 2400 units high, while 540x960 gives 0.5.
  return std::min(static_cast<float>(width) / kReferenceWidth,
                  static_cast<float>(height) / kReferenceHeight);
}

Vec2 Canvas::size_for_screen(int width, int height) {
  if (width <= 0 || height <= 0) return {kReferenceWidth, kReferenceHeight};
  const float s = scale_factor_for_screen(width, height);
  return {static_cast<float>(width) / s, static_cast<float>(height) / s};
}

Vec2 Canvas::size() {
  int w = 0, h = 0;
  screen_size(w, h);
  return size_for_screen(w, h);
}

float Canvas::scale_factor() {
  int w = 0, h = 0;
  screen_size(w, h);
  return scale_factor_for_screen(w, h);
}

void Canvas::set_fallback_screen(int width, int height) {
  // An invalid size is ignored and the previous fallback stays.
  if (width <= 0 || height <= 0) return;
  g_fallback_width = width;
  g_fallback_height = height;
}

}  // namespace engine
