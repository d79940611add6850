#pragma once

#include "tools/asset_gen/painter.h"
#include "tools/asset_gen/rgba.h"

// Small drawings shared by the logo, stickers, prints, cards and posters. Each one is drawn
// around a centre at a given size, in the painter's current coordinates.
namespace asset_gen::motifs {

Path heart_path(Vec2 centre, float size);
Path bean_path(Vec2 centre, float size, float angle);
Path pin_path(Vec2 tip, float size);
Path flame_path(Vec2 base, float width, float height, float lean);

void night_sky(Painter& p, float w, float h);
void stars(Painter& p, float w, float h, int count, unsigned seed);
void moon(Painter& p, Vec2 centre, float radius);

struct CupStyle {
  Rgba body = Rgba::hex(0xFFF8EE);
  Rgba band = Rgba::hex(0xE07A3F);
  Rgba coffee = Rgba::hex(0x6B3E26);
  bool saucer = true;
  bool heart = false;  // a latte-art heart on the band
};
// A cup whose rim is centred on `centre`, `size` wide.
void cup(Painter& p, Vec2 centre, float size, const CupStyle& style = {});
// Three wavy wisps rising from `base`; `phase` in [0, 1) moves them up for animation.
void steam(Painter& p, Vec2 base, float size, float phase, Rgba color);
void bean(Painter& p, Vec2 centre, float size, float angle, Rgba color = Rgba::hex(0x6B3E26));
void pot(Painter& p, Vec2 centre, float size, Rgba body, Rgba accent);
void pin(Painter& p, Vec2 tip, float size, Rgba body, Rgba dot);
void sun(Painter& p, Vec2 centre, float radius, float spin, Rgba color);
void mini_poster(Painter& p, Vec2 centre, float size, int number, Rgba tone, float angle);
// A dashed route through the points, drawn as a smooth curve.
void route(Painter& p, const std::vector<Vec2>& points, float width, Rgba color, float phase = 0);
void burst(Painter& p, Vec2 centre, float inner, float outer, int rays, Rgba color);
void sparkle(Painter& p, Vec2 centre, float size, Rgba color);

}  // namespace asset_gen::motifs
