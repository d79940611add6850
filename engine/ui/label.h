#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

// UTF-8 text in DejaVu Sans (Book or Bold), aligned in its rectangle, wrapped within its
// width and, when asked, shrunk to fit its height. A label does not catch touches by default.
class Label : public Graphic {
 public:
  Label() { catches_touches = false; }
  explicit Label(std::string text) : text_(std::move(text)) { catches_touches = false; }

  void set_text(std::string text) { text_ = std::move(text); }
  const std::string& text() const { return text_; }

  float font_size = 44;
  bool bold = false;
  HorizontalAlign h_align = HorizontalAlign::Center;
  VerticalAlign v_align = VerticalAlign::Middle;
  bool wrap = true;
  bool auto_size = false;
  float min_font_size = 18;
  float line_spacing = 1;

  // The text laid out in the current rectangle (cached until something changes).
  const TextLayout& layout() const;
  // Layout in a given box, for sizing.
  TextLayout layout_in(Vec2 box) const;
  float preferred_width() const;
  float preferred_height(float width) const;

 private:
  // Everything a layout depends on but the text.
  TextLayout::Request request_for(Vec2 box) const;
  std::string text_;
  mutable TextLayout cached_;
  mutable TextLayout::Request cached_request_{};
  mutable std::string cached_text_;
  mutable bool cache_valid_ = false;
};

}  // namespace engine
