/*
 * Turns shapes, masks and pictures into horizontal runs of pixels and blends them into the view. A
 * draw folds its alpha into 0..255, gives up early where nothing would show, and takes the dimming
 * into its colour or picture weights. What is left goes row by row through visible(), which cuts
 * out the hidden span, to the span_blend routines. The clip, hidden spans and dimming are shared
 * state: they must be set before a draw and stay in force for later ones. The hidden spans are
 * only pointed to, so they must outlive the draws that use them.
 */
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/round_rect_raster.h"
#include "engine/render/span_blend.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Divides by 255 with rounding and no division, for products of two bytes: 100 * 200 = 20000 gives
// 78, and 255 * 255 gives exactly 255, so full weights stay full.
inline unsigned div255(unsigned x) {
  return ((x + 128) * 257) >> 16;
}

// Rounds to nearest, so a group alpha of 0.5 on an opaque colour gives 128. A faint draw can round
// to 0, which callers take as nothing to draw.
inline unsigned alpha8(float alpha, unsigned a) {
  const float v = std::clamp(alpha, 0.0f, 1.0f) * static_cast<float>(a);
  return static_cast<unsigned>(v + 0.5f);
}

Rgba8 lerp8(Rgba8 a, Rgba8 b, float t) {
  auto l = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
  };
  return {l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a)};
}

// The pixels a rounded rectangle gives any coverage: those whose centres lie less than half a
// feather outside it. Exact, so that a field exactly under a panel counts as hidden.
PixelRect touched_box(float x0, float y0, float x1, float y1, float feather) {
  // Pixel i has its centre at i + 0.5, so it is touched when i > x0 - m and i < x1 + m - 1. With a
  // feather of 1, m is 1 and a box from 10 to 20 touches exactly pixels 10 to 19; a wider box
  // would reach past an equally large panel and never count as covered.
  const float m = std::max(feather, 0.01f) * 0.5f + 0.5f;
  return {static_cast<int>(std::floor(x0 - m)) + 1, static_cast<int>(std::floor(y0 - m)) + 1,
          static_cast<int>(std::ceil(x1 + m - 1)), static_cast<int>(std::ceil(y1 + m - 1))};
}

}  // namespace

// An empty intersection counts as unseen, so callers that return on it may size their row buffers
// from the clipped box without a further check.
bool Painter::unseen(const PixelRect& r) const {
  const PixelRect v = r.intersect(clip_);
  return v.empty() || (hidden_ && hidden_->covers(v.x0, v.y0, v.x1, v.y1));
}

// Neither blend checks y, x0 or x1 against the clip or the view: the caller must have cut them
// already.
void Painter::blend(int y, int x0, int x1, Rgba8 c, unsigned a) {
  std::uint8_t* row = view_.row(y);
  visible(y, x0, x1, [&](int a0, int a1) { span_blend::color(row + a0 * 4, a1 - a0, c, a); });
}

void Painter::blend(int y, int x0, int x1, Rgba8 c, unsigned a, const std::uint8_t* coverage) {
  std::uint8_t* row = view_.row(y);
  visible(y, x0, x1, [&](int a0, int a1) {
    // A hidden span can make a piece start after x0, so the coverage pointer moves along by the
    // same number of pixels.
    span_blend::coverage(row + a0 * 4, a1 - a0, c, a, coverage + (a0 - x0));
  });
}

// Fills the whole view with an opaque colour, whatever the clip, the hidden spans and the dimming
// are.
void Painter::clear(Rgba8 c) {
  c.a = 255;
  for (int y = 0; y < view_.height; ++y) span_blend::color(view_.row(y), view_.width, c, 255);
}

void Painter::fill_rect(PixelRect r, Rgba8 c, float alpha) {
  c = dimming_.apply(c);
  r = r.intersect(clip_);
  const unsigned a = alpha8(alpha, c.a);
  if (r.empty() || a == 0) return;
  for (int y = r.y0; y < r.y1; ++y) blend(y, r.x0, r.x1, c, a);
}

void Painter::fill_round_rect(float x0, float y0, float x1, float y1, float radius, float feather,
                              Rgba8 c, float alpha) {
  const unsigned a = alpha8(alpha, c.a);
  if (a == 0 || x1 <= x0 || y1 <= y0 || unseen(touched_box(x0, y0, x1, y1, feather))) return;
  c = dimming_.apply(c);
  RoundRectRaster shape(x0, y0, x1, y1, radius, feather);
  shape.rasterize(clip_, [&](int y, int x, int n, const std::uint8_t* cov) {
    // A null cov means that the whole run has full coverage, so the cheaper flat blend serves for
    // the inside of the shape.
    if (cov)
      blend(y, x, x + n, c, a, cov);
    else
      blend(y, x, x + n, c, a);
  });
}

void Painter::outline_round_rect(float x0, float y0, float x1, float y1, float radius, float width,
                                 Rgba8 c, float alpha) {
  const unsigned a = alpha8(alpha, c.a);
  if (a == 0 || width <= 0 || x1 <= x0 || y1 <= y0 || unseen(touched_box(x0, y0, x1, y1, 1)))
    return;
  c = dimming_.apply(c);
  RoundRectRaster outer(x0, y0, x1, y1, radius, 1);
  // The inner radius shrinks by the width, which keeps both corner arcs on one centre and the band
  // equally wide around the bend; at zero the inner corners are square.
  RoundRectRaster inner(x0 + width, y0 + width, x1 - width, y1 - width,
                        std::max(0.0f, radius - width), 1);
  // When the two sides of the outline meet, there is no inside to leave out. All the bounds below
  // then stay 0, and each run is drawn whole as a filled shape.
  const bool has_inner = x1 - x0 > 2 * width && y1 - y0 > 2 * width;
  std::vector<std::uint8_t> cov;
  outer.rasterize(clip_, [&](int y, int x, int n, const std::uint8_t* oc) {
    // Where the inner shape is solid the outline has no coverage: only the band between the
    // two edges is visited, and the inner edge is measured only where it is soft.
    int ta = 0, tb = 0, sa = 0, sb = 0;
    if (has_inner) inner.row_bounds(y, ta, tb, sa, sb);
    const float yc = static_cast<float>(y) + 0.5f;
    auto piece = [&](int p0, int p1) {
      if (p0 >= p1) return;
      cov.resize(static_cast<std::size_t>(p1 - p0));
      bool any = false;
      for (int i = p0; i < p1; ++i) {
        const unsigned o = oc ? oc[i - x] : 255;
        const unsigned in =
            i >= ta && i < tb ? inner.coverage(static_cast<float>(i) + 0.5f, yc) : 0;
        // The band is the outer coverage less the inner: 255 outside and 100 inside leave 155. The
        // comparison keeps the unsigned subtraction from wrapping around.
        cov[static_cast<std::size_t>(i - p0)] = static_cast<std::uint8_t>(o > in ? o - in : 0);
        any = any || o > in;
      }
      if (any) blend(y, p0, p1, c, a, cov.data());
    };
    // Splits the run around the inner shape's solid part. A run that lies wholly within it yields
    // two pieces with p0 >= p1, which piece() drops.
    if (sa < sb) {
      piece(x, std::min(x + n, sa));
      piece(std::max(x, sb), x + n);
    } else {
      piece(x, x + n);
    }
  });
}

void Painter::fill_gradient(float x0, float y0, float x1, float y1, float radius, Rgba8 top,
                            Rgba8 bottom, float alpha) {
  if (x1 <= x0 || y1 <= y0 || unseen(touched_box(x0, y0, x1, y1, 1))) return;
  top = dimming_.apply(top);
  bottom = dimming_.apply(bottom);
  const float h = y1 - y0;
  auto row_color = [&](int y) {
    // Samples at the row's centre: a gradient 4 pixels high from y0 = 0 takes t = 0.125, 0.375,
    // 0.625 and 0.875. The clamp holds the end colours on edge rows whose centres fall outside the
    // box.
    const float t = std::clamp((static_cast<float>(y) + 0.5f - y0) / h, 0.0f, 1.0f);
    return lerp8(top, bottom, t);
  };
  RoundRectRaster shape(x0, y0, x1, y1, radius, 1);
  shape.rasterize(clip_, [&](int y, int x, int n, const std::uint8_t* cov) {
    const Rgba8 c = row_color(y);
    // The two ends may differ in alpha, so it is worked out for each row, and a row that comes to
    // 0 is skipped alone.
    const unsigned a = alpha8(alpha, c.a);
    if (a == 0) return;
    if (cov)
      blend(y, x, x + n, c, a, cov);
    else
      blend(y, x, x + n, c, a);
  });
}

void Painter::fill_arc(float cx, float cy, float radius, float thickness, float start_degrees,
                       float sweep_degrees, Rgba8 c, float alpha) {
  const unsigned a = alpha8(alpha, c.a);
  if (a == 0 || radius <= 0 || thickness <= 0) return;
  const PixelRect box = PixelRect{static_cast<int>(std::floor(cx - radius - 1)),
                                  static_cast<int>(std::floor(cy - radius - 1)),
                                  static_cast<int>(std::ceil(cx + radius + 1)),
                                  static_cast<int>(std::ceil(cy + radius + 1))}
                            .intersect(clip_);
  if (unseen(box)) return;
  c = dimming_.apply(c);
  const float mid = radius - thickness * 0.5f;
  const bool full = std::fabs(sweep_degrees) >= 360;
  const float sweep = std::fabs(sweep_degrees);
  // A negative sweep is turned into a positive one over the same arc: start 90 with sweep -270
  // becomes start -180 with sweep 270.
  const float start = sweep_degrees < 0 ? start_degrees + sweep_degrees : start_degrees;
  std::vector<std::uint8_t> cov(static_cast<std::size_t>(box.x1 - box.x0));
  for (int y = box.y0; y < box.y1; ++y) {
    const float dy = cy - (static_cast<float>(y) + 0.5f);  // up is positive
    for (int x = box.x0; x < box.x1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx;
      const float dist = std::sqrt(dx * dx + dy * dy);
      // Coverage falls from 1 to 0 over one pixel across each edge of the ring. With radius 10 and
      // thickness 4, mid is 8: a distance of 9.5 gives 1, 10 gives 0.5 and 10.5 gives 0.
      float k = std::clamp(0.5f - (std::fabs(dist - mid) - thickness * 0.5f), 0.0f, 1.0f);
      // A full ring skips the end test, which would otherwise halve the coverage where start and
      // end meet and leave a visible seam.
      if (k > 0 && !full) {
        float ang = std::atan2(dy, dx) * 180 / kPi - start;
        ang = std::fmod(ang, 360.0f);
        // fmod keeps the sign of its argument, so negative angles are brought into 0..360 before
        // they are compared with the sweep.
        if (ang < 0) ang += 360;
        // Signed distance to the nearer end of the sweep, along the ring, in pixels.
        const float ends =
            ang <= sweep ? -std::min(ang, sweep - ang) : std::min(ang - sweep, 360 - ang);
        // Degrees become a length along the ring, so the ends are as soft as the edges: 10 degrees
        // past the end at distance 10 is about 1.7 pixels, which gives no coverage.
        k *= std::clamp(0.5f - ends * kPi / 180 * dist, 0.0f, 1.0f);
      }
      cov[static_cast<std::size_t>(x - box.x0)] = static_cast<std::uint8_t>(k * 255 + 0.5f);
    }
    blend(y, box.x0, box.x1, c, a, cov.data());
  }
}

void Painter::blit_mask(int x, int y, const CoverageMask& mask, Rgba8 c, float alpha) {
  const unsigned a = alpha8(alpha, c.a);
  const PixelRect r = PixelRect{x, y, x + mask.width, y + mask.height}.intersect(clip_);
  if (a == 0 || unseen(r)) return;
  c = dimming_.apply(c);
  for (int yy = r.y0; yy < r.y1; ++yy) {
    // Skips the rows and columns that the clip cut off: a mask placed at x = -5 with the clip
    // starting at 0 is read from its column 5.
    const std::uint8_t* cov =
        mask.alpha.data() + static_cast<std::size_t>(yy - y) * mask.width + (r.x0 - x);
    blend(yy, r.x0, r.x1, c, a, cov);
  }
}

void Painter::blit_mask_scaled(float x0, float y0, float x1, float y1, const CoverageMask& mask,
                               Rgba8 c, float alpha) {
  const unsigned a = alpha8(alpha, c.a);
  if (a == 0 || mask.width <= 0 || mask.height <= 0 || x1 <= x0 || y1 <= y0) return;
  const PixelRect r = PixelRect{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                                static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))}
                          .intersect(clip_);
  if (unseen(r)) return;
  c = dimming_.apply(c);
  const float sx = static_cast<float>(mask.width) / (x1 - x0);
  const float sy = static_cast<float>(mask.height) / (y1 - y0);
  std::vector<std::uint8_t> cov(static_cast<std::size_t>(r.x1 - r.x0));
  auto at = [&](int mx, int my) -> float {
    // Outside the mask counts as clear, so the border fades out and the four-sample read below
    // needs no edge cases.
    if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height) return 0;
    return mask.alpha[static_cast<std::size_t>(my) * mask.width + mx];
  };
  for (int y = r.y0; y < r.y1; ++y) {
    // Maps pixel centres to sample centres. For a mask 4 high drawn 8 high from 0, sy is 0.5 and
    // row 0 gives fy = -0.25: floor makes my -1 and ty 0.75, so three quarters come from the first
    // mask row and the rest from the clear outside.
    const float fy = (static_cast<float>(y) + 0.5f - y0) * sy - 0.5f;
    const int my = static_cast<int>(std::floor(fy));
    const float ty = fy - static_cast<float>(my);
    for (int x = r.x0; x < r.x1; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f - x0) * sx - 0.5f;
      const int mx = static_cast<int>(std::floor(fx));
      const float tx = fx - static_cast<float>(mx);
      const float v = (at(mx, my) * (1 - tx) + at(mx + 1, my) * tx) * (1 - ty) +
                      (at(mx, my + 1) * (1 - tx) + at(mx + 1, my + 1) * tx) * ty;
      cov[static_cast<std::size_t>(x - r.x0)] = static_cast<std::uint8_t>(v + 0.5f);
    }
    blend(y, r.x0, r.x1, c, a, cov.data());
  }
}

Painter::PictureWeights Painter::picture_weights(Rgba8 tint, unsigned a) const {
  // The tint, the alpha and a dimming's keep act on premultiplied pixels as one scale per
  // channel; the dimming's lift is then added in proportion to each pixel's alpha.
  auto weight = [&](std::uint8_t t) {
    // A white tint at alpha 128 with a keep of 0.5 gives a colour weight of 64. The alpha weight
    // stays 128, since dimming changes the colour and not how much the picture covers.
    return static_cast<std::uint8_t>(static_cast<float>(div255(t * a)) * dimming_.keep + 0.5f);
  };
  auto lifted = [&](int k) { return static_cast<std::uint8_t>(dimming_.lift[k] + 0.5f); };
  return {{weight(tint.r), weight(tint.g), weight(tint.b), static_cast<std::uint8_t>(a)},
          {lifted(0), lifted(1), lifted(2)}};
}

void Painter::blit_picture_nearest(float x0, float y0, float x1, float y1, const std::uint8_t* rgba,
                                   int width, int height, Rgba8 tint, float alpha) {
  const unsigned a = alpha8(alpha, tint.a);
  if (a == 0 || width <= 0 || height <= 0 || x1 <= x0 || y1 <= y0) return;
  const PixelRect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                      static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
  const PixelRect inside = box.intersect(clip_);
  if (unseen(inside)) return;
  const PictureWeights w = picture_weights(tint, a);
  const std::uint8_t* scale = w.scale;
  const std::uint8_t* lift = w.lift;
  const float sx = static_cast<float>(width) / (x1 - x0);
  const float sy = static_cast<float>(height) / (y1 - y0);
  const int n = inside.x1 - inside.x0;
  std::vector<int> column(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Byte offsets are worked out once for all rows. A picture 4 wide drawn over 8 pixels from 0
    // picks columns 0, 0, 1, 1, 2, 2, 3, 3. The box is rounded outwards, so a centre can fall just
    // outside the picture, and the clamp keeps the read inside it.
    const int c = static_cast<int>((static_cast<float>(inside.x0 + i) + 0.5f - x0) * sx);
    column[static_cast<std::size_t>(i)] = std::clamp(c, 0, width - 1) * 4;
  }
  const bool plain = scale[0] == 255 && scale[1] == 255 && scale[2] == 255 && scale[3] == 255 &&
                     lift[0] == 0 && lift[1] == 0 && lift[2] == 0;
  std::vector<std::uint8_t> picked(plain ? 0 : static_cast<std::size_t>(n) * 4);
  // An enlarged picture repeats each of its rows on several surface rows: a row made whole is
  // copied onto the next ones that show the same picture row.
  const std::uint8_t* made = nullptr;
  int made_r = -1;
  for (int yy = inside.y0; yy < inside.y1; ++yy) {
    const int r =
        std::clamp(static_cast<int>((static_cast<float>(yy) + 0.5f - y0) * sy), 0, height - 1);
    const std::uint8_t* src = rgba + static_cast<std::size_t>(r) * width * 4;
    std::uint8_t* out = view_.row(yy);
    const RowSpans::Span h = hidden_ ? hidden_->at(yy) : RowSpans::Span{};
    // Both the row copied from and the row copied to must be free of hidden pixels in this range:
    // the first would have gaps, and the second would be written where drawing is to be skipped.
    const bool whole = h.empty() || h.x0 >= inside.x1 || h.x1 <= inside.x0;
    if (plain && whole && made && made_r == r) {
      std::memcpy(out + inside.x0 * 4, made + inside.x0 * 4, static_cast<std::size_t>(n) * 4);
      continue;
    }
    if (plain && whole) {
      made = out;
      made_r = r;
    }
    visible(yy, inside.x0, inside.x1, [&](int p0, int p1) {
      if (plain) {
        // Opaque and untinted: the blend would give the source itself, so it is copied.
        const std::uint8_t alpha_byte[4] = {0, 0, 0, 255};
        // The mask is loaded from bytes in the same way as the pixels, so the OR sets the fourth
        // byte whatever the machine's byte order.
        std::uint32_t opaque;
        std::memcpy(&opaque, alpha_byte, 4);
        for (int i = p0; i < p1; ++i) {
          std::uint32_t v;
          std::memcpy(&v, src + column[static_cast<std::size_t>(i - inside.x0)], 4);
          v |= opaque;
          std::memcpy(out + i * 4, &v, 4);
        }
        return;
      }
      for (int i = p0; i < p1; ++i) {
        const std::uint8_t* s = src + column[static_cast<std::size_t>(i - inside.x0)];
        // Picked pixels are stored by their distance from inside.x0, so both pieces around a
        // hidden span find their own part of the buffer.
        std::uint8_t* d = picked.data() + static_cast<std::size_t>(i - inside.x0) * 4;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = 255;  // taken as opaque
      }
      span_blend::premultiplied(out + p0 * 4, p1 - p0,
                                picked.data() + static_cast<std::size_t>(p0 - inside.x0) * 4, scale,
                                lift);
    });
  }
}

void Painter::blit_image(int x, int y, const ScaledTexture& image, Rgba8 tint, float alpha,
                         float radius) {
  const unsigned a = alpha8(alpha, tint.a);
  if (a == 0 || image.width <= 0 || image.height <= 0) return;
  const PixelRect inside = PixelRect{x, y, x + image.width, y + image.height}.intersect(clip_);
  if (unseen(inside)) return;
  const PictureWeights w = picture_weights(tint, a);
  const std::uint8_t* scale = w.scale;
  const std::uint8_t* lift = w.lift;
  auto row = [&](int yy, int x0, int x1, const std::uint8_t* cov) {
    // Only the run of the picture's row that is not clear is visited.
    const RowSpans::Span run = image.visible.at(yy - y);
    const int r0 = std::max(x0, x + run.x0), r1 = std::min(x1, x + run.x1);
    if (r0 >= r1) return;
    std::uint8_t* out = view_.row(yy);
    const std::uint8_t* src =
        image.rgba.data() + static_cast<std::size_t>(yy - y) * image.width * 4;
    visible(yy, r0, r1, [&](int p0, int p1) {
      if (!cov) {
        span_blend::premultiplied(out + p0 * 4, p1 - p0, src + (p0 - x) * 4, scale, lift);
        return;
      }
      for (int i = p0; i < p1; ++i) {  // a rounded corner: the edge's coverage joins the scale
        // Coverage is counted from x0, where the rasterized run starts, and not from r0, which may
        // lie further right. All four weights shrink by the same k, as premultiplied colour must
        // follow its alpha: a weight of 255 with k = 128 becomes 128.
        const unsigned k = cov[i - x0];
        if (k == 0) continue;
        const std::uint8_t edge[4] = {static_cast<std::uint8_t>(div255(scale[0] * k)),
                                      static_cast<std::uint8_t>(div255(scale[1] * k)),
                                      static_cast<std::uint8_t>(div255(scale[2] * k)),
                                      static_cast<std::uint8_t>(div255(a * k))};
        span_blend::premultiplied(out + i * 4, 1, src + (i - x) * 4, edge, lift);
      }
    });
  };
  if (radius <= 0) {
    for (int yy = inside.y0; yy < inside.y1; ++yy) row(yy, inside.x0, inside.x1, nullptr);
    return;
  }
  RoundRectRaster shape(static_cast<float>(x), static_cast<float>(y),
                        static_cast<float>(x + image.width), static_cast<float>(y + image.height),
                        radius, 1);
  // Passing the clipped box as the raster's clip keeps every row and column within the picture, as
  // row() indexes its pixels without checking.
  shape.rasterize(
      inside, [&](int yy, int xx, int n, const std::uint8_t* cov) { row(yy, xx, xx + n, cov); });
}

}  // namespace engine
