#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/coverage_mask.h"
#include "engine/ui/text_metrics.h"

namespace engine {

// DejaVu Sans (Book and Bold) through SDL_ttf, opened once per pixel size when first used and
// kept; measures text for layout (as the installed TextMetrics) and renders lines to coverage
// masks. Missing font files give one clear error line when the cache is made, and then the
// approximate metrics and no text.
class FontCache : public TextMetrics {
 public:
  static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  FontCache(std::string regular_path = kRegularPath, std::string bold_path = kBoldPath);
  ~FontCache() override;
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font library started and no font file is missing or failed to open so far.
  bool ok() const;
  // Screen pixels per canvas unit: text is measured and drawn at its size in pixels.
  void set_scale(float pixels_per_unit);
  float scale() const;
  int pixel_size(float font_size) const;

  float width(std::string_view utf8, float font_size, bool bold) override;
  float line_height(float font_size, bool bold) override;

  // In pixels at a pixel size.
  int line_skip_pixels(int pixel_size, bool bold);
  // Renders one line in white coverage; false (and an empty mask) when it cannot.
  bool render_line(std::string_view utf8, int pixel_size, bool bold, CoverageMask& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
