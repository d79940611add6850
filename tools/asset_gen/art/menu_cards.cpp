#include <cmath>

#include "tools/asset_gen/art/character.h"
#include "tools/asset_gen/art/families.h"
#include "tools/asset_gen/art/motifs.h"
#include "tools/asset_gen/art/palette.h"

namespace asset_gen::art {
namespace {

constexpr float kW = 920.0f;
constexpr float kH = 520.0f;

// The card's lower third darkens so the menu's label stays readable over the picture.
void label_shade(Painter& p) {
  Path band;
  band.add_rect(0, kH * 0.55f, kW, kH * 0.45f);
  p.fill(band, Paint::linear({0, kH * 0.55f}, {0, kH},
                             {{0, Rgba{0, 0, 0, 0}}, {1, Rgba{0, 0, 0, 0.55f}}}));
}

Path card_shape() {
  Path card;
  card.add_rounded_rect(0, 0, kW, kH, 48);
  return card;
}

void poster_route(Painter& p) {
  p.clip(card_shape());
  motifs::night_sky(p, kW, kH);
  motifs::stars(p, kW, kH * 0.6f, 60, 7);
  // Rolling hills and a route between posters.
  Path far_hill;
  far_hill.move_to({0, 330});
  far_hill.cubic_to({200, 250}, {420, 300}, {560, 270});
  far_hill.cubic_to({700, 240}, {820, 280}, {kW, 250});
  far_hill.line_to({kW, kH});
  far_hill.line_to({0, kH});
  p.fill(far_hill.close(), palette::kNightBottom.shade(0.12f));
  Path near_hill;
  near_hill.move_to({0, 400});
  near_hill.cubic_to({260, 340}, {520, 420}, {kW, 360});
  near_hill.line_to({kW, kH});
  near_hill.line_to({0, kH});
  p.fill(near_hill.close(), palette::kNightBottom.shade(0.25f));
  motifs::route(p, {{60, 470}, {220, 400}, {400, 440}, {560, 350}, {760, 330}, {860, 250}}, 12,
                palette::kCopper);
  motifs::mini_poster(p, {240, 300}, 150, 3, palette::kMorvain, -0.1f);
  motifs::mini_poster(p, {560, 240}, 130, 5, palette::kTeshko, 0.08f);
  motifs::mini_poster(p, {820, 170}, 110, 8, palette::kPyrelle, -0.05f);
  motifs::pin(p, {400, 430}, 110, palette::kCopper, palette::kSurface);
  // The three characters peek in from the lower left.
  const CharacterId ids[3] = {CharacterId::Morvain, CharacterId::Teshko, CharacterId::Pyrelle};
  for (int i = 0; i < 3; ++i) {
    p.save();
    p.translate(20.0f + i * 110.0f, 330.0f - (i == 1 ? 20.0f : 0.0f));
    p.scale(0.2f);
    draw_character(p, ids[i]);
    p.restore();
  }
  label_shade(p);
  motifs::moon(p, {120, 90}, 44);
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
  table.add_rect(0, 390, kW, 130);
  p.fill(table, palette::kEspresso);
  const float bean_x[] = {80, 170, 120, 800, 860, 740};
  const float bean_y[] = {420, 460, 360, 440, 390, 470};
  for (int i = 0; i < 6; ++i)
    motifs::bean(p, {bean_x[i], bean_y[i]}, 60, i * 0.9f, palette::kCoffee.shade(0.15f));
  motifs::pot(p, {330, 270}, 260, palette::kMorvain, palette::kWarning);
  motifs::CupStyle s;
  s.heart = true;
  motifs::cup(p, {610, 250}, 230, s);
  motifs::steam(p, {610, 230}, 160, 0.3f, palette::kSurface.with_alpha(0.85f));
  // Word-line pieces floating over the scene hint at the puzzle.
  const char* words[3] = {"UM", "CAFÉ", "AMIGO"};
  for (int i = 0; i < 3; ++i) {
    const Vec2 c{180.0f + i * 280.0f, 90.0f + (i % 2) * 30.0f};
    p.save();
    p.rotate((i - 1) * 0.08f, c);
    Path piece;
    piece.add_rounded_rect(c.x - 110, c.y - 36, 220, 72, 20);
    p.shadow(piece, Rgba{0, 0, 0, 0.35f}, 8, {0, 6});
    p.fill(piece, palette::kSurface);
    p.text(words[i], c, 40, palette::kInk);
    p.restore();
  }
  label_shade(p);
}

}  // namespace

void add_menu_cards(std::vector<AssetJob>& jobs) {
  jobs.push_back(still("cards/poster_route.png", 920, 520, 3, poster_route));
  jobs.push_back(still("cards/cafe.png", 920, 520, 3, cafe));
}

}  // namespace asset_gen::art
