/*
 * Paints the two menu cards, a night landscape with the characters and a café table. Both clip to
 * the same rounded card first, build the scene from back to front, and finish with the label band,
 * which covers whatever reaches into the lower part. Positions are in card units, one per pixel of
 * the 920 x 520 output.
 */
#include <cmath>

#include "tools/asset_gen/art/character.h"
#include "tools/asset_gen/art/families.h"
#include "tools/asset_gen/art/motifs.h"
#include "tools/asset_gen/art/palette.h"

namespace asset_gen::art {
namespace {

// These must match the sizes given to the jobs below, or the clip and band would no longer fit the
// canvas.
constexpr float kW = 920.0f;
constexpr float kH = 520.0f;

// The picture keeps to the upper part; the lower part is a plain band of its own for the
// menu's title and line, so no text ever runs over a face or the cup.
constexpr float kBandTop = 330.0f;

// Covers the lowest 190 units with an opaque tone, provided the caller's colour is opaque, and
// adds a faint light line along the top. It has to be drawn last.
void label_band(Painter& p, Rgba tone) {
  Path band;
  band.add_rect(0, kBandTop, kW, kH - kBandTop);
  p.fill(band, tone);
  Path edge;
  edge.add_rect(0, kBandTop, kW, 4);
  p.fill(edge, Rgba{1, 1, 1, 0.10f});
}

Path card_shape() {
  Path card;
  card.add_rounded_rect(0, 0, kW, kH, 48);
  return card;
}

void poster_route(Painter& p) {
  // No save surrounds this clip, so it holds for the rest of the card and rounds the corners of
  // everything drawn later.
  p.clip(card_shape());
  motifs::night_sky(p, kW, kH);
  motifs::stars(p, kW, kH * 0.6f, 60, 7);
  // Rolling hills and a route between posters.
  Path far_hill;
  far_hill.move_to({0, 250});
  far_hill.cubic_to({200, 190}, {420, 230}, {560, 210});
  far_hill.cubic_to({700, 190}, {820, 220}, {kW, 190});
  far_hill.line_to({kW, kH});
  far_hill.line_to({0, kH});
  // The hills go from far to near, and the near one is shaded by a larger amount so that the two
  // stay distinct. Both run down to the card's bottom, where the band hides them.
  p.fill(far_hill.close(), palette::kNightBottom.shade(0.12f));
  Path near_hill;
  near_hill.move_to({0, 300});
  near_hill.cubic_to({260, 260}, {520, 310}, {kW, 270});
  near_hill.line_to({kW, kH});
  near_hill.line_to({0, kH});
  p.fill(near_hill.close(), palette::kNightBottom.shade(0.25f));
  motifs::route(p, {{380, 320}, {470, 290}, {560, 240}, {680, 250}, {760, 180}, {860, 130}}, 12,
                palette::kCopper);
  motifs::mini_poster(p, {520, 150}, 120, 3, palette::kMorvain, -0.1f);
  motifs::mini_poster(p, {690, 130}, 110, 5, palette::kTeshko, 0.08f);
  motifs::mini_poster(p, {850, 80}, 90, 8, palette::kPyrelle, -0.05f);
  motifs::pin(p, {440, 300}, 90, palette::kCopper, palette::kSurface);
  motifs::moon(p, {380, 70}, 40);
  // The three characters stand on the band at the left, faces in the open.
  const CharacterId ids[3] = {CharacterId::Morvain, CharacterId::Teshko, CharacterId::Pyrelle};
  for (int i = 0; i < 3; ++i) {
    p.save();
    // Moving before scaling keeps these offsets in card units. At 0.21 a portrait is about 161
    // wide and 215 tall, so steps of 100 make neighbours overlap, with later ones in front. The
    // outer two end at y = 327, just above the band at 330, and the middle one is 16 higher.
    p.translate(10.0f + i * 100.0f, 112.0f - (i == 1 ? 16.0f : 0.0f));
    p.scale(0.21f);
    draw_character(p, ids[i]);
    p.restore();
  }
  label_band(p, palette::kNightBottom.shade(-0.35f));
}

void cafe(Painter& p) {
  p.clip(card_shape());
  Path bg;
  bg.add_rect(0, 0, kW, kH);
  p.fill(bg, Paint::linear({0, 0}, {kW, kH},
                           {{0, palette::kCopper}, {1, palette::kCopperDark.shade(-0.3f)}}));
  Path glow;
  glow.add_circle({600, 230}, 300);
  p.fill(glow, Paint::radial({600, 230}, 300,
                             {{0, palette::kWarning.with_alpha(0.45f)},
                              {1, palette::kWarning.with_alpha(0)}}));
  Path table;
  // The table fills only the 50 units between y = 280 and the band.
  table.add_rect(0, 280, kW, kBandTop - 280);
  p.fill(table, palette::kEspresso.shade(0.2f));
  const float bean_x[] = {70, 150, 800, 870};
  const float bean_y[] = {300, 310, 305, 295};
  for (int i = 0; i < 4; ++i)
    motifs::bean(p, {bean_x[i], bean_y[i]}, 44, i * 0.9f, palette::kCoffee.shade(0.15f));
  motifs::pot(p, {330, 205}, 190, palette::kMorvain, palette::kWarning);
  motifs::CupStyle s;
  s.heart = true;
  motifs::cup(p, {600, 215}, 170, s);
  // Steam follows the cup so that it rises in front of it.
  motifs::steam(p, {600, 200}, 110, 0.3f, palette::kSurface.with_alpha(0.85f));
  // Word-line pieces floating over the scene hint at the puzzle.
  const char* words[3] = {"UM", "CAFÉ", "AMIGO"};
  for (int i = 0; i < 3; ++i) {
    // The pieces centre on x = 160, 460 and 760, the middle one on the card's axis and 22 units
    // lower. Being 192 wide, they leave gaps of about 108.
    const Vec2 c{160.0f + i * 300.0f, 56.0f + (i % 2) * 22.0f};
    p.save();
    // Turns each piece about its own centre by -0.08, 0 and 0.08 radians; the save and restore
    // keep the turns from adding up.
    p.rotate((i - 1) * 0.08f, c);
    Path piece;
    piece.add_rounded_rect(c.x - 96, c.y - 30, 192, 60, 18);
    p.shadow(piece, Rgba{0, 0, 0, 0.35f}, 8, {0, 6});
    p.fill(piece, palette::kSurface);
    p.text(words[i], c, 34, palette::kInk);
    p.restore();
  }
  label_band(p, palette::kEspresso.shade(-0.25f));
}

}  // namespace

void add_menu_cards(std::vector<AssetJob>& jobs) {
  jobs.push_back(still("cards/poster_route.png", 920, 520, 3, poster_route));
  jobs.push_back(still("cards/cafe.png", 920, 520, 3, cafe));
}

}  // namespace asset_gen::art
