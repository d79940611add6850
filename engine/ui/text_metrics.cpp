/*
 * Supplies a fallback text measurer and the process-wide pointer that chooses between it and an
 * installed one. The pointer does not own what it refers to.
 */
#include "engine/ui/text_metrics.h"

#include <cstddef>

namespace engine {

namespace {

// Rough DejaVu Sans proportions, so that layout stays plausible without fonts.
class ApproximateMetrics : public TextMetrics {
 public:
  float width(std::string_view utf8, float font_size, bool bold) override {
    std::size_t glyphs = 0;
    // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts once. Ten glyphs at
    // size 20 measure 116 regular and 128 bold.
    for (unsigned char c : utf8)
      if ((c & 0xC0) != 0x80) ++glyphs;
    return static_cast<float>(glyphs) * font_size * (bold ? 0.64f : 0.58f);
  }
  float line_height(float font_size, bool) override { return font_size * 1.17f; }
};

ApproximateMetrics g_approximate;
TextMetrics* g_installed = nullptr;

}  // namespace

TextMetrics& TextMetrics::current() {
  return g_installed ? *g_installed : g_approximate;
}

void TextMetrics::install(TextMetrics* metrics) {
  g_installed = metrics;
}

bool TextMetrics::installed() {
  return g_installed != nullptr;
}

}  // namespace engine
