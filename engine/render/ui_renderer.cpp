/*
 * Turns the UI trees into pixels on one SDL software surface. A frame fixes the mapping and font
 * scale, lays out the trees, collects their items in draw order, plans what may be skipped and
 * then draws item by item. With shortcuts on, the background is held as one colour per row:
 * full-surface fills are folded into it until the first item that needs real pixels forces the
 * rows onto the surface. The drawing helpers read the mapping and surface that the frame set up,
 * so they rely on that order.
 */
#include "engine/render/ui_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/render/color_bytes.h"
#include "engine/render/frame_plan.h"
#include "engine/render/painted_graphic.h"
#include "engine/render/painter.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_caches.h"
#include "engine/render/span_blend.h"
#include "engine/render/surface_mapping.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/shadow.h"
#include "engine/ui/ui_tree.h"

namespace engine {

struct UiRenderer::Impl {
  RendererOptions options;
  SDL_Surface* surface = nullptr;
  FontCache fonts;
  RenderCaches caches;
  std::uint64_t frames = 0;
  // Emptied and refilled each frame. The plan is asked by index into this list, so the two must be
  // built together.
  std::vector<UiDrawItem> items;
  FramePlan plan;
  SurfaceMapping map;       // for the frame being drawn
  std::vector<Rgba8> rows;  // the background while it is still one colour per row
  // While this holds, the surface does not yet show this frame's background, so nothing may be
  // blended onto it.
  bool rows_pending = false;
  // A new surface is painted in the clear colour only when it is read before a frame is
  // drawn: a frame writes every pixel, so clearing first would paint the surface twice.
  mutable bool unpainted = false;

  // The fonts read their paths from the options member, not from the moved-from argument; this
  // works because options is declared before fonts.
  explicit Impl(RendererOptions o)
      : options(std::move(o)), fonts(options.regular_font, options.bold_font) {}

  // Computed afresh from the surface, so scale() and to_pixels() are right after a resize, before
  // any frame has updated map.
  SurfaceMapping mapping() const {
    return SurfaceMapping::for_surface(surface ? surface->w : 0, surface ? surface->h : 0);
  }
  PixelView view() const {
    if (!surface) return {};
    const PixelView v{static_cast<std::uint8_t*>(surface->pixels), surface->w, surface->h,
                      surface->pitch};
    // Const readers such as pixel() and save_png() come through here, hence the mutable flag. It
    // is dropped first, so the clear happens once per new surface.
    if (unpainted) {
      unpainted = false;
      Painter(v).clear(to_rgba8(options.clear_color));
    }
    return v;
  }
  SurfaceMapping::Box box(const Rect& r) const { return map.box(r); }
  float unit(const UiDrawItem& item) const { return map.unit(item); }

  // A flat fill over the whole surface is folded into per-row colours instead of being blended
  // pixel by pixel: a gradient background under a dimming backdrop then costs one write.
  bool fold_into_rows(const UiDrawItem& item) {
    // Null means the item does not qualify; the rows stay untouched and the caller carries on with
    // it.
    const Image* image = FramePlan::surface_fill(item, map);
    if (!image) return false;
    const SurfaceMapping::Box b = box(item.rect);
    const Color col = image->drawn_color();
    const Rgba8 top = to_rgba8(col);
    // The bottom colour also takes the drawn colour's alpha: 0.8 under a drawn alpha of 0.5
    // becomes 0.4.
    const Rgba8 bottom =
        image->gradient_bottom
            ? to_rgba8(image->gradient_bottom->with_alpha(image->gradient_bottom->a * col.a))
            : top;
    const float span = b.y1 - b.y0;
    for (int y = 0; y < surface->h; ++y) {
      Rgba8 c = top;
      if (image->gradient_bottom) {
        // Sampled at the row's centre: a box from 0 to 4 gives its rows t = 0.125, 0.375, 0.625
        // and 0.875. The clamp holds the end colours for rows outside the box.
        const float t = std::clamp((static_cast<float>(y) + 0.5f - b.y0) / span, 0.0f, 1.0f);
        auto l = [t](std::uint8_t x, std::uint8_t z) {
          // The float difference may be negative, so a falling channel works too: 200 to 100 at t
          // = 0.25 gives 175.
          return static_cast<std::uint8_t>(std::lround(x + (static_cast<float>(z) - x) * t));
        };
        c = {l(top.r, bottom.r), l(top.g, bottom.g), l(top.b, bottom.b), l(top.a, bottom.a)};
      }
      // Item alpha and colour alpha combine into one weight: 0.5 with a colour alpha of 200 gives
      // 100.
      const unsigned a = static_cast<unsigned>(
          std::lround(std::clamp(item.alpha, 0.0f, 1.0f) * static_cast<float>(c.a)));
      // The row's colour is blended as a run of one pixel, which needs Rgba8 to be four packed
      // bytes in surface order. Fills must be folded in draw order, since each blends over the
      // result of the last.
      span_blend::color(reinterpret_cast<std::uint8_t*>(&rows[static_cast<std::size_t>(y)]), 1, c,
                        a);
    }
    return true;
  }

  // Writes the folded background, except where the painter's hidden pixels will be covered.
  void materialize_rows(Painter& p) {
    // Later calls in the same frame do nothing, so draw_frame can call this again after its loop.
    if (!rows_pending) return;
    rows_pending = false;
    // The rows span the whole surface, so no item's clip may cut them.
    p.reset_clip();
    for (int y = 0; y < surface->h; ++y) {
      Rgba8 c = rows[static_cast<std::size_t>(y)];
      c.a = 255;
      p.fill_rect({0, y, surface->w, y + 1}, c, 1);
    }
  }

  void draw_image(Painter& p, const UiDrawItem& item, const Image& image) {
    const SurfaceMapping::Box b = box(item.rect);
    const float radius = image.corner_radius * unit(item);
    const Color col = image.drawn_color();
    if (image.arc_thickness > 0) {
      // The arc is a circle centred in the box and fitted to its shorter side: 200 by 120 pixels
      // gives a radius of 60. The early return means an arc gets no picture, gradient or outline.
      const float rad = std::min(b.x1 - b.x0, b.y1 - b.y0) * 0.5f;
      p.fill_arc((b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f, rad, image.arc_thickness * unit(item),
                 image.arc_start_degrees, image.arc_sweep_degrees, to_rgba8(col), item.alpha);
      return;
    }
    if (image.texture) {
      draw_picture(p, b, image, col, item.alpha, radius);
    } else if (image.gradient_bottom) {
      p.fill_gradient(b.x0, b.y0, b.x1, b.y1, radius, to_rgba8(col),
                      to_rgba8(image.gradient_bottom->with_alpha(image.gradient_bottom->a * col.a)),
                      item.alpha);
    } else {
      p.fill_round_rect(b.x0, b.y0, b.x1, b.y1, radius, 1, to_rgba8(col), item.alpha);
    }
    // Drawn last so that it lies over the fill's edge. It keeps its own colour and is faded by the
    // item's alpha, not by the drawn colour's.
    if (image.outline_width > 0)
      p.outline_round_rect(b.x0, b.y0, b.x1, b.y1, radius, image.outline_width * unit(item),
                           to_rgba8(image.outline_color), item.alpha);
  }

  // The picture is decoded here, on the first frame that shows any of its box, and not before.
  void draw_picture(Painter& p, const SurfaceMapping::Box& b, const Image& image, const Color& col,
                    float alpha, float radius) {
    // This test must come before texture.get(), or a fully hidden picture would be decoded for
    // nothing.
    if (p.unseen(covering(b))) return;
    const std::shared_ptr<const Texture>& tex = image.texture.get();
    if (!tex) return;
    SurfaceMapping::Box t = b;
    if (image.preserve_aspect) {
      const float ta = static_cast<float>(tex->width) / tex->height;
      const float w = b.x1 - b.x0, h = b.y1 - b.y0;
      // A box too wide for the picture keeps its height: 400 by 200 with a square picture gives a
      // width of 200, starting 100 pixels in. The floor of 1 avoids dividing by a zero height.
      if (w / std::max(h, 1.0f) > ta) {
        const float nw = h * ta;
        t.x0 += (w - nw) * 0.5f;
        t.x1 = t.x0 + nw;
      } else {
        // A box too tall keeps its width: 200 by 400 with a 2:1 picture gives a height of 100,
        // starting 150 pixels down.
        const float nh = w / ta;
        t.y0 += (h - nh) * 0.5f;
        t.y1 = t.y0 + nh;
      }
    }
    draw_texture(p, t, tex, col, alpha, radius);
  }

  // Every pixel a box touches.
  static PixelRect covering(const SurfaceMapping::Box& b) {
    // Rounds outward, so 10.4 to 20.2 becomes 10 to 21 and a partly touched pixel still counts
    // when asking whether the box is unseen.
    return {static_cast<int>(std::floor(b.x0)), static_cast<int>(std::floor(b.y0)),
            static_cast<int>(std::ceil(b.x1)), static_cast<int>(std::ceil(b.y1))};
  }

  void draw_texture(Painter& p, const SurfaceMapping::Box& b,
                    const std::shared_ptr<const Texture>& tex, const Color& tint, float alpha,
                    float radius) {
    const int x0 = static_cast<int>(std::lround(b.x0)), y0 = static_cast<int>(std::lround(b.y0));
    // The size comes from the rounded edges, not from rounding the width, so boxes that share an
    // edge meet without a gap or overlap: 10.4 to 20.6 covers 11 pixels.
    const int w = static_cast<int>(std::lround(b.x1)) - x0;
    const int h = static_cast<int>(std::lround(b.y1)) - y0;
    // Keep resampling bounded: a texture blown far beyond the surface is drawn clipped anyway,
    // but its resampled copy would not be.
    if (w <= 0 || h <= 0 || w > 4 * surface->w || h > 4 * surface->h) return;
    if (p.unseen({x0, y0, x0 + w, y0 + h})) return;  // not worth resampling
    if (const ScaledTexture* img = caches.texture(tex, w, h))
      p.blit_image(x0, y0, *img, to_rgba8(tint), alpha, radius);
  }

  void draw_streamed(Painter& p, const SurfaceMapping::Box& b, const Texture& tex,
                     const Color& tint, float alpha) {
    // Widened before multiplying, so large sizes do not overflow int; a negative side counts as
    // zero. A 640 by 480 picture needs 1,228,800 bytes.
    const std::size_t need = static_cast<std::size_t>(std::max(0, tex.width)) *
                             static_cast<std::size_t>(std::max(0, tex.height)) * 4;
    // A buffer shorter than its stated size is skipped, as sampling it would read past its end.
    if (need == 0 || tex.rgba.size() < need) return;
    p.blit_picture_nearest(b.x0, b.y0, b.x1, b.y1, tex.rgba.data(), tex.width, tex.height,
                           to_rgba8(tint), alpha);
  }

  void draw_render_texture(Painter& p, const SurfaceMapping::Box& b,
                           const std::shared_ptr<const RenderTexture>& tex, const Color& tint,
                           float alpha) {
    const int x0 = static_cast<int>(std::lround(b.x0)), y0 = static_cast<int>(std::lround(b.y0));
    const int w = static_cast<int>(std::lround(b.x1)) - x0;
    const int h = static_cast<int>(std::lround(b.y1)) - y0;
    if (w <= 0 || h <= 0 || w > 4 * surface->w || h > 4 * surface->h) return;
    if (p.unseen({x0, y0, x0 + w, y0 + h})) return;
    // Reached only after the size and visibility tests, so a hidden or oversized picture never
    // asks the cache for a copy.
    if (const ScaledTexture* img = caches.render_texture(tex, w, h))
      p.blit_image(x0, y0, *img, to_rgba8(tint), alpha, 0);
  }

  void draw_shadow(Painter& p, const UiDrawItem& item, const Shadow& shadow) {
    // An opaque panel hides the middle of its own shadow: the occlusion plan skips it there.
    const Image* image = shadow.object().get_component<Image>();
    // The shadow follows the corners of the Image on the same object; without one its corners
    // start square.
    const float radius = (image ? image->corner_radius : 0) * unit(item);
    const SurfaceMapping::Box b = box(item.rect);
    const float dx = shadow.offset.x * item.scale.x * map.scale;
    // Canvas y runs up and surface rows run down, hence the minus: an offset of -4 at item scale 1
    // and map scale 2 moves the shadow 8 pixels down.
    const float dy = -shadow.offset.y * item.scale.y * map.scale;
    const float g = shadow.spread * unit(item);
    // The spread widens the radius as well as the box, so the corners stay concentric with the
    // panel's. The blur never drops below one pixel.
    p.fill_round_rect(b.x0 + dx - g, b.y0 + dy - g, b.x1 + dx + g, b.y1 + dy + g, radius + g,
                      std::max(1.0f, shadow.blur * unit(item)), to_rgba8(shadow.color), item.alpha);
  }

  void draw_label(Painter& p, const UiDrawItem& item, const Label& label) {
    if (label.text().empty()) return;
    const TextLayout& layout = label.layout();
    // Within one percent of full size the mask is copied at whole pixels; otherwise it is
    // stretched to a fractional box.
    const bool exact = std::fabs(item.scale.x - 1) < 0.01f && std::fabs(item.scale.y - 1) < 0.01f;
    const int px = fonts.pixel_size(layout.font_size);
    const Rgba8 col = to_rgba8(label.drawn_color());
    for (const TextLine& line : layout.lines) {
      if (line.text.empty()) continue;
      const CoverageMask* mask = caches.text(fonts, line.text, px, label.bold);
      if (!mask) continue;
      // The line's box in canvas units, then on the surface; the glyphs sit centred in it.
      const Rect lr{item.rect.x + line.position.x * item.scale.x,
                    item.rect.y + line.position.y * item.scale.y, 0,
                    layout.line_height * item.scale.y};
      // The rectangle has no width because only its left edge and vertical extent are used.
      const SurfaceMapping::Box lb = box(lr);
      const float sy = exact ? 1.0f : item.scale.y;
      // Half the spare height goes above the glyphs: a 30-pixel mask in a 40-pixel line starts 5
      // pixels down.
      const float top = lb.y0 + ((lb.y1 - lb.y0) - static_cast<float>(mask->height) * sy) * 0.5f;
      if (exact) {
        p.blit_mask(static_cast<int>(std::lround(lb.x0)), static_cast<int>(std::lround(top)), *mask,
                    col, item.alpha);
      } else {
        const float sx = item.scale.x;
        p.blit_mask_scaled(lb.x0, top, lb.x0 + static_cast<float>(mask->width) * sx,
                           top + static_cast<float>(mask->height) * sy, *mask, col, item.alpha);
      }
    }
  }

  void draw_item(Painter& p, const UiDrawItem& item) {
    if (item.alpha <= 0) return;
    // The clip has to be in place first, since the visibility test below is made on it.
    p.set_clip(map.clip_of(item));
    // Under an opaque fill over all it may touch (a fade overlay), nothing is laid out,
    // rendered or decoded for it. Text may run past its rectangle, so only the clip is sure.
    if (p.unseen(p.clip())) return;
    // Tested first, so an item that carries a shadow draws only that shadow and not its graphic.
    if (item.shadow) {
      draw_shadow(p, item, *item.shadow);
    } else if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
      draw_image(p, item, *image);
    } else if (auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
      // A render texture wins over a plain one, and a streamed texture is sampled directly instead
      // of through the cache of scaled copies.
      if (raw->render_texture)
        draw_render_texture(p, box(item.rect), raw->render_texture, raw->drawn_color(), item.alpha);
      else if (raw->texture && raw->streamed)
        draw_streamed(p, box(item.rect), *raw->texture, raw->drawn_color(), item.alpha);
      else if (raw->texture)
        draw_texture(p, box(item.rect), raw->texture, raw->drawn_color(), item.alpha, 0);
    } else if (auto* label = dynamic_cast<const Label*>(item.graphic)) {
      draw_label(p, item, *label);
    } else if (auto* painted = dynamic_cast<const PaintedGraphic*>(item.graphic)) {
      const SurfaceMapping::Box b = box(item.rect);
      // The graphic gets the raw pixels and the clip, not the painter, so staying inside the clip
      // is up to it.
      painted->paint({view(), p.clip(), b.x0, b.y0, b.x1, b.y1, item.alpha, fonts});
    }
  }
};

UiRenderer::UiRenderer(RendererOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {
  // If this is refused there is no earlier surface to keep, and ok() reports false.
  resize(impl_->options.width, impl_->options.height);
  TextMetrics::install(&impl_->fonts);
}

UiRenderer::~UiRenderer() {
  // Uninstalled only while still the current metrics, so destroying this renderer does not remove
  // those another one installed later.
  if (&TextMetrics::current() == &impl_->fonts) TextMetrics::install(nullptr);
  if (impl_->surface) SDL_FreeSurface(impl_->surface);
}

bool UiRenderer::ok() const {
  return impl_->surface != nullptr;
}
bool UiRenderer::fonts_ok() const {
  return impl_->fonts.ok();
}
int UiRenderer::width() const {
  return impl_->surface ? impl_->surface->w : 0;
}
int UiRenderer::height() const {
  return impl_->surface ? impl_->surface->h : 0;
}
std::uint64_t UiRenderer::frames_drawn() const {
  return impl_->frames;
}
float UiRenderer::scale() const {
  return impl_->mapping().scale;
}
FontCache& UiRenderer::fonts() {
  return impl_->fonts;
}
PixelView UiRenderer::pixels() const {
  return impl_->view();
}

void UiRenderer::resize(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    log::warning("render surface size " + std::to_string(width) + "x" + std::to_string(height) +
                 " refused; the old size is kept");
    return;
  }
  // An unchanged size returns early and keeps the pixels already drawn.
  if (impl_->surface && impl_->surface->w == width && impl_->surface->h == height) return;
  // The new surface is made before the old one is freed, so a failure leaves the old one usable.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    log::error(std::string("render surface could not be made: ") + SDL_GetError());
    return;
  }
  if (impl_->surface) SDL_FreeSurface(impl_->surface);
  impl_->surface = s;
  impl_->unpainted = true;
}

Rgba8 UiRenderer::pixel(int x, int y) const {
  const PixelView v = impl_->view();
  // Without a surface, or outside it, the answer is all zeros, alpha included.
  if (!v.data || x < 0 || y < 0 || x >= v.width || y >= v.height) return {0, 0, 0, 0};
  const std::uint8_t* p = v.row(y) + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

PixelRect UiRenderer::to_pixels(const Rect& r) const {
  if (!impl_->surface) return {};
  const SurfaceMapping::Box b = impl_->mapping().box(r);
  // Rounds outward to include partly covered pixels: 10.2 to 19.5 becomes 10 to 20.
  return {static_cast<int>(std::floor(b.x0)), static_cast<int>(std::floor(b.y0)),
          static_cast<int>(std::ceil(b.x1)), static_cast<int>(std::ceil(b.y1))};
}

void UiRenderer::draw_frame() {
  if (!impl_->surface) return;
  Impl& m = *impl_;
  // Must precede the view() call below, which would otherwise clear a new surface that this frame
  // fills anyway.
  m.unpainted = false;
  m.map = m.mapping();
  // Set before the layouts are rebuilt, because they measure text with these fonts.
  m.fonts.set_scale(m.map.scale);
  UiTree::rebuild_all_layouts();
  Painter painter(m.view());
  Rgba8 clear = to_rgba8(m.options.clear_color);
  clear.a = 255;
  m.items.clear();
  for (const Canvas* canvas : UiTree::canvases_in_draw_order()) UiTree::collect(*canvas, m.items);
  m.rows.assign(static_cast<std::size_t>(m.surface->h), clear);
  m.rows_pending = m.options.shortcuts;
  if (m.options.shortcuts) {
    m.plan.build(m.items, m.map);
  } else {
    // The loop below still asks the plan about every index, so it is set up for the full count.
    m.plan.plain(m.items.size());
    painter.clear(clear);
  }
  for (std::size_t i = 0; i < m.items.size(); ++i) {
    const UiDrawItem& item = m.items[i];
    // Dropped before the folding step, so an invisible item cannot force the rows onto the surface
    // early.
    if (item.alpha <= 0) continue;
    // Works only until the rows are written; a later full-surface fill is drawn like any other
    // item unless it is a backdrop.
    if (m.rows_pending && m.fold_into_rows(item)) continue;
    if (m.plan.is_backdrop(i)) continue;  // already in the colours of everything under it
    // Set before the rows are written, so the background goes through the painter under the same
    // dimming as this item.
    painter.set_dimming(m.plan.dimming(i));
    if (m.rows_pending) {
      // An opaque draw (the camera picture) paints over the background it would land on.
      painter.set_hidden(m.plan.covered(i));
      m.materialize_rows(painter);
    }
    // Replaces the mask used for the background with the one for the item itself.
    painter.set_hidden(m.plan.hidden(i));
    m.draw_item(painter, item);
  }
  painter.set_hidden(nullptr);
  painter.set_dimming({});
  // Has work left only when no item forced the rows out, as with an empty UI or one made of folded
  // fills alone.
  m.materialize_rows(painter);
  m.caches.end_frame();
  ++m.frames;
}

bool UiRenderer::save_png(const std::filesystem::path& path) const {
  // Goes through view(), so a surface that was never drawn is saved in the clear colour.
  const PixelView v = impl_->view();
  return write_png(path, v.data, v.width, v.height, v.pitch);
}

}  // namespace engine
