/*
 * Paints the pieces that several prints share, straight onto the painter in fixed 1080 by 1920
 * coordinates, so the order of calls is the order of layers. The ray background fills the whole
 * print and has to come before anything else, while the caption pill belongs on top. The portrait
 * scene builds on that background and leaves the caption to its caller.
 */
#include <cmath>

#include "tools/asset_gen/art/character.h"
#include "tools/asset_gen/art/motifs.h"
#include "tools/asset_gen/art/palette.h"
#include "tools/asset_gen/art/print_scenes.h"
#include "tools/asset_gen/rng.h"

namespace asset_gen::art {

Path print_area() {
  Path r;
  r.add_rect(0, 0, kPrintW, kPrintH);
  return r;
}

// The pill follows the fitted text, 36 units wider on either side. It spans y 1720 to 1796, so the
// text point at 1758 is its middle.
void print_caption(Painter& p, const char* text, Rgba color) {
  const float size = p.fit_text(text, 760, 40);
  const float w = p.text_width(text, size) + 72;
  Path pill;
  pill.add_rounded_rect(kPrintW / 2 - w / 2, kPrintH - 200, w, 76, 38);
  p.fill(pill, Rgba{0, 0, 0, 0.35f});
  p.text(text, {kPrintW / 2, kPrintH - 162}, size, color);
}

// Fills the print with `a`, then lays `rays` wedges of `b` over it. Each wedge takes half of its
// sector: with 22 rays a sector is about 16.4 degrees and the wedge 8.2. The reach of 2600 exceeds
// the print's diagonal of about 2203.
void sunburst(Painter& p, Vec2 c, Rgba a, Rgba b, int rays, float spin) {
  Path bg;
  bg.add_rect(0, 0, kPrintW, kPrintH);
  p.fill(bg, a);
  Path wedges;
  const float reach = 2600;
  for (int i = 0; i < rays; ++i) {
    const float a0 = spin + 2 * kPi * static_cast<float>(i) / static_cast<float>(rays);
    const float a1 = a0 + kPi / static_cast<float>(rays);
    wedges.add_polygon({c,
                        {c.x + reach * std::cos(a0), c.y + reach * std::sin(a0)},
                        {c.x + reach * std::cos(a1), c.y + reach * std::sin(a1)}});
  }
  p.fill(wedges, b);
}

void confetti(Painter& p, int count, unsigned seed, float top, float bottom) {
  Rng rng(seed);
  const Rgba colors[] = {palette::kCopper, palette::kWarning, palette::kMorvain,
                         palette::kTeshko, palette::kPyrelle, palette::kSurface};
  for (int i = 0; i < count; ++i) {
    const Vec2 c{rng.range(0, kPrintW), rng.range(top, bottom)};
    const float s = rng.range(10, 26);
    Path piece;
    if (rng.chance(0.5f))
      piece.add_rect(-s, -s * 0.4f, 2 * s, s * 0.8f);
    else
      piece.add_circle({0, 0}, s * 0.55f);
    // The piece is built around the origin so that it spins in place before moving to `c`. The 6
    // has to match the length of `colors`.
    p.fill(piece.transformed(Affine::rotate(rng.range(0, kPi)).then(Affine::translate(c.x, c.y))),
           colors[rng.below(6)]);
  }
}

void portrait_print(Painter& p, int character) {
  const CharacterId id = static_cast<CharacterId>(character);
  const Rgba main = character_color(id);
  sunburst(p, {kPrintW / 2, 1000}, main.shade(-0.35f), main.shade(-0.2f), 22, 0.05f * character);
  Path glow;
  glow.add_circle({kPrintW / 2, 1080}, 620);
  p.fill(glow, Paint::radial({kPrintW / 2, 1080}, 620,
                             {{0, main.shade(0.5f).with_alpha(0.8f)}, {1, main.with_alpha(0)}}));
  // Orbiting cups, beans and pins: the route the character has just finished.
  Path orbit;
  orbit.add_ellipse({kPrintW / 2, 1040}, 470, 560);
  p.stroke(orbit.dashed(30, 22), 8, palette::kSurface.with_alpha(0.55f));
  motifs::CupStyle cs;
  cs.band = main;
  motifs::cup(p, {150, 720}, 150, cs);
  motifs::bean(p, {930, 820}, 90, 0.6f, palette::kCoffee);
  motifs::pin(p, {960, 1320}, 130, palette::kCopper, palette::kSurface);
  motifs::mini_poster(p, {140, 1390}, 150, 8, main.shade(-0.2f), -0.15f);
  for (int i = 0; i < 6; ++i)
    motifs::sparkle(p, {120.0f + i * 170.0f, 520.0f + 60.0f * (i % 3)}, 14.0f + 8.0f * (i % 2),
                    palette::kWarning);
  p.save();
  // Puts the 768 by 1024 figure, enlarged to 921.6 by 1228.8, in the middle with its lower edge on
  // the print's bottom. The offset is in print units, so it comes before the scale.
  p.translate(kPrintW / 2 - 768 * 0.6f, 1920 - 1024 * 1.2f);
  p.scale(1.2f);
  draw_character(p, id);
  p.restore();
  const char* name = character_name(id);
  std::string upper;
  // Only a to z are raised; other bytes pass unchanged, which keeps multi-byte characters whole.
  for (const char* c = name; *c; ++c)
    upper += static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 32 : *c);
  TextStyle ts;
  ts.outline = 14;
  ts.outline_color = main.shade(-0.6f);
  p.text(upper, {kPrintW / 2, 300}, p.fit_text(upper, 900, 190), palette::kSurface, ts);
  TextStyle sub;
  sub.outline = 8;
  sub.outline_color = main.shade(-0.6f);
  p.text("ROTA CONCLUÍDA", {kPrintW / 2, 460}, 64, palette::kWarning, sub);
}

}  // namespace asset_gen::art
