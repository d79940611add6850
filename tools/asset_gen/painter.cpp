/*
 * Turns paths, masks and text into device-space coverage and composites it on the target image
 * with the current state. Paths go through rasterize() and masks through device_coverage(); the
 * result ends either in paint_mask(), which applies opacity, blend and clip, or in
 * intersect_clip(), which narrows the clip. Paint geometry is moved to device space before it
 * reaches paint_mask(). Text is rendered as a mask near its final pixel size, then placed like any
 * other mask.
 */
#include "tools/asset_gen/painter.h"

#include <algorithm>
#include <cmath>

#include "tools/asset_gen/rasterizer.h"
#include "tools/asset_gen/text_renderer.h"

namespace asset_gen {

Painter::Painter(Image& target) : target_(target) {}

void Painter::save() {
  stack_.push_back(state_);
}

void Painter::restore() {
  // An unmatched restore leaves the state as it is.
  if (stack_.empty()) return;
  state_ = stack_.back();
  stack_.pop_back();
}

void Painter::concat(const Affine& t) {
  // The new transform runs first: after translate(10, 0), a scale of 2 takes local x = 3 to 6 and
  // then to 16.
  state_.transform = t.then(state_.transform);
}

void Painter::clip(const Path& path) {
  intersect_clip(rasterize(path, state_.transform, target_.width(), target_.height()));
}

void Painter::clip_mask(const Mask& mask, const Affine& mask_to_local) {
  intersect_clip(device_coverage(mask, mask_to_local));
}

// `shape` must lie within the surface, since the copy has no bounds check. Pixels it does not
// cover stay zero, so an empty shape hides everything drawn afterwards.
void Painter::intersect_clip(const Mask& shape) {
  const int w = target_.width(), h = target_.height();
  // A new buffer is needed because saved states may still share the old clip.
  auto next = std::make_shared<Mask>(0, 0, w, h);
  for (int y = 0; y < shape.h; ++y)
    for (int x = 0; x < shape.w; ++x) next->at(x + shape.x, y + shape.y) = shape.at(x, y);
  if (state_.clip)
    for (size_t i = 0; i < next->a.size(); ++i) next->a[i] *= state_.clip->a[i];
  state_.clip = std::move(next);
}

void Painter::paint_mask(const Mask& coverage, const Paint& device_paint) {
  if (coverage.empty()) return;
  const Paint p = state_.opacity < 1.0f ? device_paint.faded(state_.opacity) : device_paint;
  target_.composite(coverage, p, state_.blend, state_.clip.get());
}

void Painter::fill(const Path& path, const Paint& paint) {
  paint_mask(rasterize(path, state_.transform, target_.width(), target_.height()),
             paint.transformed(state_.transform));
}

// Multiplies the shape's coverage by one minus the hole's, so a quarter-covered hole pixel leaves
// 0.75 of the shape. The two masks can have different origins, hence the index conversion and the
// bounds test.
void Painter::fill_cutout(const Path& shape, const Path& hole, const Paint& paint) {
  Mask m = rasterize(shape, state_.transform, target_.width(), target_.height());
  const Mask h = rasterize(hole, state_.transform, target_.width(), target_.height());
  for (int y = 0; y < h.h; ++y)
    for (int x = 0; x < h.w; ++x) {
      const int mx = x + h.x - m.x, my = y + h.y - m.y;
      if (mx >= 0 && my >= 0 && mx < m.w && my < m.h) m.at(mx, my) *= 1.0f - h.at(x, y);
    }
  paint_mask(m, paint.transformed(state_.transform));
}

void Painter::stroke(const Path& path, float width, const Paint& paint) {
  // The outline is built in local units, so its width scales with the transform.
  fill(path.stroked(width), paint);
}

// The shape is rasterised shifted by `pad`, given a margin, moved back and only then blurred, as
// blur() cannot enlarge its buffer.
void Painter::shadow(const Path& path, Rgba color, float blur_radius, Vec2 offset) {
  const float device_blur = blur_radius * state_.transform.mean_scale();
  const int pad = static_cast<int>(std::ceil(device_blur * 1.6f)) + 2;
  // Translating before the current transform makes the offset follow its scale and rotation.
  const Affine moved = Affine::translate(offset.x, offset.y).then(state_.transform);
  // Rasterised without the surface limit, so a shadow whose shape leaves the surface still
  // spreads back into it.
  const int big = 1 << 15;
  const Affine shifted =
      moved.then(Affine::translate(static_cast<float>(pad), static_cast<float>(pad)));
  Mask m = rasterize(path, shifted, std::min(big, target_.width() + 2 * pad),
                     std::min(big, target_.height() + 2 * pad));
  if (m.empty()) return;
  m = padded(m, pad);
  // Undoes the shift used for rasterising. With pad = 18, an edge at device x = -5 is rasterised
  // at 13 and comes back to -5; the mask's own origin may be negative.
  m.x -= pad;
  m.y -= pad;
  blur(m, device_blur);
  paint_mask(m, Paint(color));
}

// Resamples a mask into device pixels by walking the destination and mapping each pixel centre
// back through the inverse. The result is cut to the surface, as intersect_clip() requires, and is
// empty when nothing overlaps.
Mask Painter::device_coverage(const Mask& mask, const Affine& mask_to_local) const {
  if (mask.empty()) return {};
  const Affine to_device = mask_to_local.then(state_.transform);
  const Affine back = to_device.inverse();
  float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
  const float mw = static_cast<float>(mask.w), mh = static_cast<float>(mask.h);
  // Under rotation or a flip any corner can be the extreme one, so all four are mapped.
  for (Vec2 corner : {Vec2{0, 0}, Vec2{mw, 0}, Vec2{0, mh}, Vec2{mw, mh}}) {
    const Vec2 p = to_device.apply(corner);
    minx = std::min(minx, p.x);
    maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y);
    maxy = std::max(maxy, p.y);
  }
  // The extra pixel leaves room for the faded edge that sample() produces just outside the mask.
  const int x0 = std::max(0, static_cast<int>(std::floor(minx)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(miny)) - 1);
  const int x1 = std::min(target_.width(), static_cast<int>(std::ceil(maxx)) + 1);
  const int y1 = std::min(target_.height(), static_cast<int>(std::ceil(maxy)) + 1);
  if (x1 <= x0 || y1 <= y0) return {};
  Mask cov(x0, y0, x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Vec2 src = back.apply({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      cov.at(x - x0, y - y0) = mask.sample(src.x, src.y);
    }
  return cov;
}

void Painter::draw_mask(const Mask& mask, const Affine& mask_to_local, const Paint& paint) {
  paint_mask(device_coverage(mask, mask_to_local), paint.transformed(state_.transform));
}

namespace {

// Fonts are opened at whole pixel sizes; big sizes are rounded further so that a poster full
// of scattered numbers does not open hundreds of font sizes.
int quantised_size(float px) {
  const int s = std::max(4, static_cast<int>(std::lround(px)));
  if (s <= 48) return s;
  if (s <= 160) return s / 4 * 4;
  return s / 16 * 16;
}

}  // namespace

Mask Painter::text_mask(std::string_view utf8, float size, bool bold) const {
  const int px = quantised_size(size * state_.transform.mean_scale());
  return TextRenderer::instance().render(utf8, static_cast<float>(px), bold);
}

// Must see the same size and transform as the text_mask() call that made `m`, or the scale will
// not match. Size 20 under a scale of 3 renders at 60 pixels, so mask_scale is 1/3 and the
// transform brings it back to one mask pixel per device pixel.
Affine Painter::text_placement(const Mask& m, Vec2 at, float size, float rotation, Anchor anchor,
                               float& mask_scale) const {
  const int px = quantised_size(size * state_.transform.mean_scale());
  mask_scale = size / static_cast<float>(px);  // mask pixels to local units
  float ax = static_cast<float>(m.w) * 0.5f;
  if (anchor == Anchor::Left) ax = 0.0f;
  if (anchor == Anchor::Right) ax = static_cast<float>(m.w);
  // The anchor goes to the origin first, so that scaling and rotation turn about it, and the move
  // to `at` comes last.
  return Affine::translate(-ax, -static_cast<float>(m.h) * 0.5f)
      .then(Affine::scale(mask_scale))
      .then(Affine::rotate(rotation))
      .then(Affine::translate(at.x, at.y));
}

// Text without ink gives an empty mask and so an empty clip, whereas text() simply draws nothing.
void Painter::clip_text(std::string_view utf8, Vec2 at, float size, const TextStyle& style) {
  const Mask m = text_mask(utf8, size, style.bold);
  float k = 1.0f;
  const Affine place = text_placement(m, at, size, style.rotation, style.anchor, k);
  intersect_clip(device_coverage(m, place));
}

void Painter::text(std::string_view utf8, Vec2 at, float size, const Paint& paint,
                   const TextStyle& style) {
  const Mask m = text_mask(utf8, size, style.bold);
  if (m.empty()) return;
  float k = 1.0f;
  const Affine place = text_placement(m, at, size, style.rotation, style.anchor, k);
  if (style.outline > 0.0f) {
    // The outline is in local units and dilated() wants mask pixels, hence the division by k.
    const Mask border = dilated(m, style.outline / k);
    // The margin dilated() added on each side; shifting by it lines the border up with the
    // letters, which are drawn on top afterwards.
    const int pad = (border.w - m.w) / 2;
    draw_mask(border,
              Affine::translate(-static_cast<float>(pad), -static_cast<float>(pad)).then(place),
              Paint(style.outline_color));
  }
  draw_mask(m, place, paint);
}

// Measures at a whole pixel size of at least 8 and scales the result back, independent of the
// current transform.
float Painter::text_width(std::string_view utf8, float size, bool bold) const {
  const Mask m = TextRenderer::instance().render(utf8, std::max(8.0f, std::round(size)), bold);
  return m.empty() ? 0.0f : static_cast<float>(m.w) * size / std::max(8.0f, std::round(size));
}

float Painter::fit_text(std::string_view utf8, float max_width, float max_size, bool bold) const {
  const float probe = 100.0f;
  const float w = text_width(utf8, probe, bold);
  if (w <= 0.0f) return max_size;
  // Takes width as proportional to size: if the probe at 100 is 250 wide, a limit of 100 gives
  // size 40.
  return std::min(max_size, probe * max_width / w);
}

}  // namespace asset_gen
