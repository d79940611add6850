/*
 * Turns a drawing into a sticker and draws its caption. The border and shadow both derive from the
 * drawing's own alpha, so the drawing is rendered on a separate layer first and composited last.
 */
#include "tools/asset_gen/art/die_cut.h"

#include <algorithm>

#include "tools/asset_gen/art/palette.h"

namespace asset_gen::art {

Image die_cut(int width, int height, const std::function<void(Painter&)>& content, float border) {
  // The border grows outwards from the silhouette, so content needs to stay at least that far from
  // the edges.
  Image layer(width, height);
  {
    Painter p(layer);
    if (content) content(p);
  }
  const Mask outline = dilated(layer.alpha_mask(), border);
  Mask shade = outline;
  // The default border of 14 drops the shadow by 6 pixels, as 6.3 is truncated.
  shade.y += static_cast<int>(border * 0.45f);
  blur(shade, border * 0.7f);
  Image out(width, height);
  out.composite(shade, Paint(palette::kEspresso.with_alpha(0.32f)), Blend::Over, nullptr);
  out.composite(outline, Paint(palette::kWhite), Blend::Over, nullptr);
  out.draw_image(layer);
  return out;
}

void caption_ribbon(Painter& p, std::string_view text, Vec2 c, float max_width, Rgba color,
                    float tilt) {
  const float size = p.fit_text(text, max_width - 56, 58);
  // Short text gets a pill with 30 units of room on each side; long text stops at max_width.
  const float w = std::min(max_width, p.text_width(text, size) + 60);
  const float h = size * 1.45f;
  p.save();
  p.rotate(tilt, c);
  Path pill;
  pill.add_rounded_rect(c.x - w / 2, c.y - h / 2, w, h, h / 2);
  p.shadow(pill, Rgba{0, 0, 0, 0.3f}, 6, {0, 5});
  p.fill(pill, Paint::linear({0, c.y - h / 2}, {0, c.y + h / 2},
                             {{0, color.shade(0.12f)}, {1, color.shade(-0.12f)}}));
  p.text(text, c, size, palette::kWhite);
  p.restore();
}

}  // namespace asset_gen::art
