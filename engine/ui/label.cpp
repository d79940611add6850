/*
 * Lays out a label's text on demand and remembers the last result. layout() rebuilds only when the
 * rectangle, a style field or the text differs from what the cache was made with. layout_in()
 * builds afresh each time, so measuring through preferred_height() leaves the cache alone.
 */
#include "engine/ui/label.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_metrics.h"

namespace engine {

namespace {
// A field added to request_for() must be compared here too, or changing it would leave a stale
// layout.
bool same(const TextLayout::Request& a, const TextLayout::Request& b) {
  return a.font_size == b.font_size && a.bold == b.bold && a.box == b.box &&
         a.h_align == b.h_align && a.v_align == b.v_align && a.wrap == b.wrap &&
         a.auto_size == b.auto_size && a.min_font_size == b.min_font_size &&
         a.line_spacing == b.line_spacing;
}
}  // namespace

TextLayout::Request Label::request_for(Vec2 box) const {
  TextLayout::Request r;
  r.font_size = font_size;
  r.bold = bold;
  r.box = box;
  r.h_align = h_align;
  r.v_align = v_align;
  r.wrap = wrap;
  r.auto_size = auto_size;
  r.min_font_size = min_font_size;
  r.line_spacing = line_spacing;
  return r;
}

TextLayout Label::layout_in(Vec2 box) const {
  TextLayout::Request r = request_for(box);
  r.text = text_;
  return TextLayout::make(r, TextMetrics::current());
}

const TextLayout& Label::layout() const {
  Vec2 box{0, 0};
  if (RectTransform* rt = rect_transform()) box = rt->size();
  // The cached request leaves the text out; the text is compared on its own.
  TextLayout::Request r = request_for(box);
  // The style fields are public and changed without notice, so staleness is found by comparing on
  // each call.
  if (!cache_valid_ || cached_text_ != text_ || !same(r, cached_request_)) {
    cached_ = layout_in(box);
    cached_request_ = r;
    cached_text_ = text_;
    cache_valid_ = true;
  }
  return cached_;
}

float Label::preferred_width() const {
  TextMetrics& m = TextMetrics::current();
  float widest = 0;
  // Only explicit line breaks split the text; wrapping is ignored, and empty text measures as one
  // empty line.
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text_.find('\n', start);
    std::string_view line = std::string_view(text_).substr(
        start, nl == std::string::npos ? std::string::npos : nl - start);
    widest = std::max(widest, m.width(line, font_size, bold));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return widest;
}

float Label::preferred_height(float width) const {
  // The huge height keeps auto_size from shrinking the text to fit the box.
  TextLayout l = layout_in({width, 1e9f});
  return l.height;
}

}  // namespace engine
