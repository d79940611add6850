#pragma once

#include <string_view>

namespace engine {

// Measures text for layout. The renderer installs one backed by its fonts; with none
// installed an approximation keeps layout working (tests without fonts, tools). Sizes and
// results are in canvas units.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;

  virtual float width(std::string_view utf8, float font_size, bool bold) = 0;
  // Distance between the baselines of two lines.
  virtual float line_height(float font_size, bool bold) = 0;

  // The installed metrics, or the approximation.
  static TextMetrics& current();
  // Installs (or, with null, removes) the metrics in use; the caller keeps ownership and
  // removes it before it goes away.
  static void install(TextMetrics* metrics);
  static bool installed();
};

}  // namespace engine
