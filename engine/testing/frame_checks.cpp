/*
 * Scans raw frame bytes for image tests, four bytes per pixel with the fourth one ignored. The two
 * area functions clip their rectangle to the view before reading a row, and each call starts its
 * counts afresh.
 */
#include "engine/testing/frame_checks.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace engine::testing {

// The tolerance is inclusive: with ref.r 100 and tolerance 8, a red of 108 matches and 109 counts.
int count_pixels_unlike(const PixelView& view, PixelRect area, Rgba8 ref, int tolerance) {
  area = area.intersect(view.bounds());
  int n = 0;
  for (int y = area.y0; y < area.y1; ++y) {
    const std::uint8_t* p = view.row(y) + area.x0 * 4;
    for (int x = area.x0; x < area.x1; ++x, p += 4)
      if (std::abs(p[0] - ref.r) > tolerance || std::abs(p[1] - ref.g) > tolerance ||
          std::abs(p[2] - ref.b) > tolerance)
        ++n;
  }
  return n;
}

bool is_blank(const PixelView& view) {
  // An empty view counts as blank, and this test must precede row(0).
  if (!view.data || view.width <= 0 || view.height <= 0) return true;
  const std::uint8_t* first = view.row(0);
  for (int y = 0; y < view.height; ++y) {
    const std::uint8_t* p = view.row(y);
    for (int x = 0; x < view.width; ++x, p += 4)
      if (std::memcmp(p, first, 3) != 0) return false;
  }
  return true;
}

Rgba8 dominant_color(const PixelView& view, PixelRect area) {
  area = area.intersect(view.bounds());
  std::unordered_map<std::uint32_t, int> counts;
  std::uint32_t best = 0;
  int best_n = 0;
  for (int y = area.y0; y < area.y1; ++y) {
    const std::uint8_t* p = view.row(y) + area.x0 * 4;
    for (int x = area.x0; x < area.x1; ++x, p += 4) {
      const std::uint32_t key = p[0] | (p[1] << 8) | (p[2] << 16);
      const int n = ++counts[key];
      // The strict comparison lets the colour that reached a count first win a tie. An empty area
      // returns opaque black.
      if (n > best_n) {
        best_n = n;
        best = key;
      }
    }
  }
  return {static_cast<std::uint8_t>(best & 0xFF), static_cast<std::uint8_t>((best >> 8) & 0xFF),
          static_cast<std::uint8_t>((best >> 16) & 0xFF), 255};
}

}  // namespace engine::testing
