#pragma once

#include "engine/render/coverage_mask.h"
#include "engine/render/dimming.h"
#include "engine/render/pixel_view.h"
#include "engine/render/row_spans.h"
#include "engine/render/scaled_texture.h"

namespace engine {

// Software drawing onto RGBA8 pixels: source-over blending of flat colours, gradients,
// rounded rectangles (anti-aliased, outlined or blurred), rings, text masks and pictures, all
// kept inside a clip rectangle. Positions are pixels with rows from the top.
class Painter {
 public:
  explicit Painter(PixelView view) : view_(view), clip_(view.bounds()) {}

  void set_clip(PixelRect clip) { clip_ = clip.intersect(view_.bounds()); }
  void reset_clip() { clip_ = view_.bounds(); }
  const PixelRect& clip() const { return clip_; }
  // Pixels that a later draw of the frame paints over opaquely: drawing into them is wasted,
  // so it is skipped. Not owned; null hides nothing.
  void set_hidden(const RowSpans* hidden) { hidden_ = hidden; }
  // Applied to every colour drawn from now on: the backdrops that will cover it.
  void set_dimming(const Dimming& dimming) { dimming_ = dimming; }

  // Nothing of `r` inside the clip would show: a caller can skip making what it would draw
  // there (decoding or resampling a picture, rendering text).
  bool unseen(const PixelRect& r) const;

  void clear(Rgba8 c);
  void fill_rect(PixelRect r, Rgba8 c, float alpha);
  void fill_round_rect(float x0, float y0, float x1, float y1, float radius, float feather, Rgba8 c,
                       float alpha);
  // An outline `width` wide inside the edge.
  void outline_round_rect(float x0, float y0, float x1, float y1, float radius, float width,
                          Rgba8 c, float alpha);
  // `top` at y0 to `bottom` at y1.
  void fill_gradient(float x0, float y0, float x1, float y1, float radius, Rgba8 top, Rgba8 bottom,
                     float alpha);
  // A ring of the given outer radius and thickness; angles counter-clockwise from +x as seen
  // on screen.
  void fill_arc(float cx, float cy, float radius, float thickness, float start_degrees,
                float sweep_degrees, Rgba8 c, float alpha);
  void blit_mask(int x, int y, const CoverageMask& mask, Rgba8 c, float alpha);
  // The mask stretched over a rectangle (text under a scale animation), bilinear.
  void blit_mask_scaled(float x0, float y0, float x1, float y1, const CoverageMask& mask, Rgba8 c,
                        float alpha);
  // A picture already resampled to its drawn size, tinted, with optional rounded corners.
  void blit_image(int x, int y, const ScaledTexture& image, Rgba8 tint, float alpha, float radius);
  // An opaque picture stretched over a rectangle by picking the nearest source pixel, read
  // straight from its pixels with nothing cached: for pictures replaced every frame (a camera
  // view), where resampling the whole picture first would cost more than drawing it.
  void blit_picture_nearest(float x0, float y0, float x1, float y1, const std::uint8_t* rgba,
                            int width, int height, Rgba8 tint, float alpha);

 private:
  // The per-channel scale (tint and alpha, under any dimming) and the dimming's lift that
  // pictures are blended with.
  struct PictureWeights {
    std::uint8_t scale[4];
    std::uint8_t lift[3];
  };
  PictureWeights picture_weights(Rgba8 tint, unsigned alpha) const;

  // Calls part(x0, x1) for the pieces of row y's [x0, x1) that are not hidden.
  template <class Part>
  void visible(int y, int x0, int x1, Part&& part) const {
    const RowSpans::Span h = hidden_ ? hidden_->at(y) : RowSpans::Span{};
    if (h.empty() || h.x0 >= x1 || h.x1 <= x0) {
      part(x0, x1);
      return;
    }
    if (h.x0 > x0) part(x0, h.x0);
    if (h.x1 < x1) part(h.x1, x1);
  }
  void blend(int y, int x0, int x1, Rgba8 c, unsigned a);
  // `coverage` holds one value per pixel from x0.
  void blend(int y, int x0, int x1, Rgba8 c, unsigned a, const std::uint8_t* coverage);

  PixelView view_;
  PixelRect clip_;
  const RowSpans* hidden_ = nullptr;
  Dimming dimming_;
};

}  // namespace engine
