#include "engine/render/frame_plan.h"

#include <algorithm>
#include <cmath>

#include "engine/render/color_bytes.h"
#include "engine/render/round_rect_raster.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"

namespace engine {

void FramePlan::plain(std::size_t draws) {
  occlusion_.clear();
  dimmings_.assign(draws, Dimming{});
  backdrops_.assign(draws, 0);
}

void FramePlan::build(const std::vector<UiDrawItem>& items, const SurfaceMapping& map) {
  plain(items.size());
  Dimming later;
  for (std::size_t i = items.size(); i-- > 0;) {
    dimmings_[i] = later;
    Rgba8 c;
    unsigned a = 0;
    if (items[i].alpha > 0 && backdrop(items[i], map, c, a)) {
      later = later.beneath(c, a);
      backdrops_[i] = 1;
    } else if (opaque_fill(items[i], map, solid_)) {
      occlusion_.add(i, solid_);
    }
  }
}

const Image* FramePlan::surface_fill(const UiDrawItem& item, const SurfaceMapping& map) {
  auto* image = dynamic_cast<const Image*>(item.graphic);
  if (!image || image->texture || image->arc_thickness > 0 || image->outline_width > 0)
    return nullptr;
  const SurfaceMapping::Box b = map.box(item.rect);
  const float r = image->corner_radius * std::min(item.scale.x, item.scale.y) * map.scale;
  const float w = static_cast<float>(map.width), h = static_cast<float>(map.height);
  if (b.x0 > -r || b.y0 > -r || b.x1 < w + r || b.y1 < h + r) return nullptr;
  if (item.clipped) {
    const SurfaceMapping::Box c = map.box(item.clip);
    if (c.x0 > 0 || c.y0 > 0 || c.x1 < w || c.y1 < h) return nullptr;
  }
  return image;
}

bool FramePlan::backdrop(const UiDrawItem& item, const SurfaceMapping& map, Rgba8& c, unsigned& a) {
  const Image* image = surface_fill(item, map);
  if (!image || image->gradient_bottom) return false;
  c = to_rgba8(image->drawn_color());
  a = static_cast<unsigned>(
      std::lround(std::clamp(item.alpha, 0.0f, 1.0f) * static_cast<float>(c.a)));
  return a > 0 && a < 255;
}

bool FramePlan::opaque_fill(const UiDrawItem& item, const SurfaceMapping& map, RowSpans& out) {
  if (item.shadow || item.alpha < 1) return false;
  if (auto* raw = dynamic_cast<const RawImage*>(item.graphic))
    return opaque_stream(item, *raw, map, out);
  auto* image = dynamic_cast<const Image*>(item.graphic);
  if (!image || image->texture || image->arc_thickness > 0) return false;
  const Color col = image->drawn_color();
  if (to_rgba8(col).a < 255) return false;
  if (image->gradient_bottom &&
      to_rgba8(image->gradient_bottom->with_alpha(image->gradient_bottom->a * col.a)).a < 255)
    return false;
  if (surface_fill(item, map)) {
    // Every pixel centre lies at least half a pixel inside such a fill (its rounded corners
    // are outside the surface), so it is painted at full coverage: all of the surface is
    // hidden, the edge rows included, and what lies under a fade overlay is not drawn at all.
    out.top = 0;
    out.rows.assign(static_cast<std::size_t>(std::max(0, map.height)), {0, map.width});
    return true;
  }
  const SurfaceMapping::Box b = map.box(item.rect);
  if (b.x1 <= b.x0 || b.y1 <= b.y0) return false;
  // Drawn as the renderer draws a flat image: a rounded rectangle with a one-pixel edge.
  RoundRectRaster(b.x0, b.y0, b.x1, b.y1, image->corner_radius * map.unit(item), 1)
      .full_coverage(map.clip_of(item), out);
  return true;
}

bool FramePlan::opaque_stream(const UiDrawItem& item, const RawImage& raw,
                              const SurfaceMapping& map, RowSpans& out) {
  // A streamed picture (the camera's) is drawn nearest-sampled and taken as opaque: at full
  // alpha it replaces every pixel its box touches, so what lies under the camera view is not
  // drawn at all.
  if (!raw.streamed || raw.render_texture || !raw.texture) return false;
  const Texture& tex = *raw.texture;
  if (tex.width <= 0 || tex.height <= 0 ||
      tex.rgba.size() <
          static_cast<std::size_t>(tex.width) * static_cast<std::size_t>(tex.height) * 4)
    return false;
  if (to_rgba8(raw.drawn_color()).a < 255) return false;
  const SurfaceMapping::Box b = map.box(item.rect);
  if (b.x1 <= b.x0 || b.y1 <= b.y0) return false;
  const PixelRect r =
      PixelRect{static_cast<int>(std::floor(b.x0)), static_cast<int>(std::floor(b.y0)),
                static_cast<int>(std::ceil(b.x1)), static_cast<int>(std::ceil(b.y1))}
          .intersect(map.clip_of(item));
  if (r.empty()) return false;
  out.top = r.y0;
  out.rows.assign(static_cast<std::size_t>(r.y1 - r.y0), {r.x0, r.x1});
  return true;
}

}  // namespace engine
