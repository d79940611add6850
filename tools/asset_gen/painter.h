#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "tools/asset_gen/affine.h"
#include "tools/asset_gen/image.h"
#include "tools/asset_gen/mask.h"
#include "tools/asset_gen/paint.h"
#include "tools/asset_gen/path.h"

namespace asset_gen {

enum class Anchor { Centre, Left, Right };

struct TextStyle {
  bool bold = true;
  Anchor anchor = Anchor::Centre;
  float rotation = 0.0f;  // radians, about the anchor point
  float outline = 0.0f;   // width of a border behind the letters, in drawing units
  Rgba outline_color{0, 0, 0, 1};
};

// Draws onto an Image with a current transform, opacity, blend mode and clip, kept on a
// save/restore stack the way a vector-drawing context works.
class Painter {
 public:
  explicit Painter(Image& target);

  Image& target() { return target_; }
  void save();
  void restore();

  // Local coordinates are mapped by `t` before the current transform.
  void concat(const Affine& t);
  void translate(float x, float y) { concat(Affine::translate(x, y)); }
  void scale(float s) { concat(Affine::scale(s)); }
  void rotate(float radians, Vec2 about) { concat(Affine::rotate_about(radians, about)); }
  const Affine& transform() const { return state_.transform; }
  void set_opacity(float opacity) { state_.opacity = opacity; }
  void set_blend(Blend blend) { state_.blend = blend; }
  // Intersects the clip with the shape; restore() brings the wider clip back.
  void clip(const Path& path);
  // The same with a coverage mask placed by `mask_to_local` (text-shaped clips).
  void clip_mask(const Mask& mask, const Affine& mask_to_local);

  void fill(const Path& path, const Paint& paint);
  void stroke(const Path& path, float width, const Paint& paint);
  // `shape` with `hole` taken away, for holes that are not wholly inside the shape (a crescent).
  void fill_cutout(const Path& shape, const Path& hole, const Paint& paint);
  // A blurred copy of the shape, offset (in local units) under whatever is drawn next.
  void shadow(const Path& path, Rgba color, float blur, Vec2 offset);
  void draw_mask(const Mask& mask, const Affine& mask_to_local, const Paint& paint);

  // The glyph coverage of one line of text, for clip_mask or repeated draws (text(),
  // clip_text() and text_mask() place it the same way).
  Mask text_mask(std::string_view utf8, float size, bool bold = true) const;
  void clip_text(std::string_view utf8, Vec2 at, float size, const TextStyle& style = {});

  // One line of text whose ink is centred (or left/right aligned) on `at`, cap-height-ish
  // `size` in local units.
  void text(std::string_view utf8, Vec2 at, float size, const Paint& paint,
            const TextStyle& style = {});
  // Width of the text's ink at `size`, in local units.
  float text_width(std::string_view utf8, float size, bool bold = true) const;
  // The largest size not above `max_size` whose ink fits within `max_width`.
  float fit_text(std::string_view utf8, float max_width, float max_size, bool bold = true) const;

 private:
  struct State {
    Affine transform;
    float opacity = 1.0f;
    Blend blend = Blend::Over;
    std::shared_ptr<const Mask> clip;  // full-surface, shared between saved states
  };
  void paint_mask(const Mask& coverage, const Paint& device_paint);
  void intersect_clip(const Mask& device_coverage);
  Mask device_coverage(const Mask& mask, const Affine& mask_to_local) const;
  Affine text_placement(const Mask& m, Vec2 at, float size, float rotation, Anchor anchor,
                        float& mask_scale) const;

  Image& target_;
  State state_;
  std::vector<State> stack_;
};

}  // namespace asset_gen
