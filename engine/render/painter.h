#pragma once

#include "engine/render/coverage_mask.h"
#include "engine/render/pixel_view.h"

namespace engine {

// Software drawing onto RGBA8 pixels: source-over blending of flat colours, gradients,
// rounded rectangles (anti-aliased, outlined or blurred), rings, text masks and images, all
// kept inside a clip rectangle. Positions are pixels with rows from the top.
class Painter {
 public:
  explicit Painter(PixelView view) : view_(view), clip_(view.bounds()) {}

  void set_clip(PixelRect clip) { clip_ = clip.intersect(view_.bounds()); }
  void reset_clip() { clip_ = view_.bounds(); }
  const PixelRect& clip() const { return clip_; }

  void clear(Rgba8 c);
  void fill_rect(PixelRect r, Rgba8 c, float alpha);
  // `hole`, when given, is left untouched where the shape is solid: something opaque is drawn
  // there next (a panel over its own shadow).
  void fill_round_rect(float x0, float y0, float x1, float y1, float radius, float feather, Rgba8 c,
                       float alpha, const PixelRect* hole = nullptr);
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
  // An image already resampled to its drawn size, tinted, with optional rounded corners.
  void blit_image(int x, int y, const RgbaImage& image, Rgba8 tint, float alpha, float radius);

  // Row-by-row source-over blends; exposed for the benchmark's reference and for tests.
  static void blend_span(std::uint8_t* p, int n, Rgba8 c, unsigned a);
  static void blend_span_coverage(std::uint8_t* p, int n, Rgba8 c, unsigned a,
                                  const std::uint8_t* coverage);

 private:
  PixelView view_;
  PixelRect clip_;
};

// Bilinear resampling (with a box pre-filter when shrinking a lot).
RgbaImage resample_rgba(const std::uint8_t* rgba, int width, int height, int to_width,
                        int to_height);

}  // namespace engine
