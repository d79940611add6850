#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec2.h"

namespace engine {

class TextMetrics;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextLine {
  std::string text;
  Vec2 position{};  // left end of the line's box, bottom of the box, in the label's space
  float width = 0;
};

// Text broken into lines and placed inside a box. Lines never get clipped: text that does not
// fit wraps, and lines that still overflow the box's height run past it.
struct TextLayout {
  std::vector<TextLine> lines;
  float font_size = 0;
  float line_height = 0;
  float width = 0;   // widest line
  float height = 0;  // all lines

  struct Request {
    std::string_view text;
    float font_size = 44;
    bool bold = false;
    Vec2 box{100, 100};
    HorizontalAlign h_align = HorizontalAlign::Left;
    VerticalAlign v_align = VerticalAlign::Top;
    bool wrap = true;
    // Shrinks the font from font_size down to min_font_size until the text fits the box.
    bool auto_size = false;
    float min_font_size = 18;
    float line_spacing = 1;
  };

  static TextLayout make(const Request& request, TextMetrics& metrics);
  // Breaks text into lines no wider than `max_width` (at spaces where it can, inside a word
  // only when the word alone is too wide); explicit newlines always break.
  static std::vector<std::string> wrap_lines(std::string_view text, float max_width,
                                             float font_size, bool bold, TextMetrics& metrics);
};

}  // namespace engine
