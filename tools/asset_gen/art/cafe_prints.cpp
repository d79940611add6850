/*
 * Paints three full-page prints with a café theme, and draw_cafe_print picks one by index. Each
 * scene layers from back to front, background first and caption last, so the order of calls
 * decides what hides what. The scenes share no changing state, and the turns, shifts and scales
 * they apply sit between save and restore so that later text stays in page coordinates.
 */
#include <cmath>

#include "tools/asset_gen/art/character.h"
#include "tools/asset_gen/art/motifs.h"
#include "tools/asset_gen/art/palette.h"
#include "tools/asset_gen/art/print_scenes.h"
#include "tools/asset_gen/rng.h"

namespace asset_gen::art {
namespace {

constexpr float W = kPrintW;
constexpr float H = kPrintH;

void falling_beans(Painter& p) {
  p.fill(print_area(),
         Paint::linear({0, 0}, {0, H}, {{0, palette::kCopper}, {1, palette::kCoffee}}));
  Rng rng(909);
  for (int i = 0; i < 70; ++i) {
    const float s = rng.range(50, 170);
    // Beans above 120 are solid, while smaller ones let the background through and so seem further
    // away.
    motifs::bean(p, {rng.range(0, W), rng.range(0, H)}, s, rng.range(0, 2 * kPi),
                 palette::kCoffee.shade(rng.range(-0.4f, 0.2f)).with_alpha(s > 120 ? 1.0f : 0.75f));
  }
  Path band;
  band.add_rect(0, 760, W, 400);
  p.fill(band, palette::kEspresso.with_alpha(0.85f));
  p.text("GRÃO", {W / 2, 880}, 190, palette::kCream);
  p.text("A GRÃO", {W / 2, 1060}, 150, palette::kCopper);
  print_caption(p, "CAFÉ • O GRÃO", palette::kSurface);
}

void pouring(Painter& p) {
  p.fill(print_area(),
         Paint::linear({0, 0}, {0, H}, {{0, palette::kNightBottom}, {1, palette::kNightTop}}));
  Path glow;
  glow.add_circle({W / 2, 1200}, 650);
  // The gradient fades to zero alpha at 650, the circle's own radius, so the glow has no visible
  // edge.
  p.fill(glow, Paint::radial(
                   {W / 2, 1200}, 650,
                   {{0, palette::kCopper.with_alpha(0.45f)}, {1, palette::kCopper.with_alpha(0)}}));
  // The pot tilts towards the cup; the stream is one smooth ribbon between them.
  p.save();
  p.rotate(-0.45f, {680, 720});
  motifs::pot(p, {680, 720}, 520, palette::kMorvain, palette::kWarning);
  p.restore();
  Path stream;
  stream.move_to({430, 760});
  stream.cubic_to({400, 900}, {470, 1050}, {480, 1250});
  p.stroke(stream, 26, palette::kCoffee);
  motifs::CupStyle s;
  s.heart = true;
  motifs::cup(p, {500, 1260}, 420, s);
  motifs::steam(p, {620, 1230}, 200, 0.4f, palette::kSurface.with_alpha(0.7f));
  motifs::stars(p, W, 500, 60, 77);
  TextStyle ts;
  ts.outline = 10;
  ts.outline_color = palette::kNightTop;
  p.text("PASSANDO", {W / 2, 240}, 130, palette::kSurface, ts);
  p.text("UM CAFÉ", {W / 2, 390}, 130, palette::kCopper, ts);
  print_caption(p, "CAFÉ • O BULE", palette::kSurface);
}

void finale(Painter& p) {
  sunburst(p, {W / 2, 900}, palette::kNightBottom, palette::kNightBottom.shade(0.1f), 28, 0);
  confetti(p, 160, 2024, 0, 1500);
  const CharacterId ids[3] = {CharacterId::Teshko, CharacterId::Morvain, CharacterId::Pyrelle};
  const float xs[3] = {40, 296, 552};
  const float ys[3] = {1010, 920, 1010};
  // Shifting before scaling keeps xs and ys in page units. A bust's centre line at 384 becomes 246
  // at this scale, so the three stand at about 286, 542 and 798. The outer two look inwards, with
  // looks of 0.6, 0 and -0.6.
  for (int i = 0; i < 3; ++i) {
    p.save();
    p.translate(xs[i], ys[i]);
    p.scale(0.64f);
    CharacterPose pose;
    pose.look = (1 - i) * 0.6f;
    draw_character(p, ids[i], pose);
    p.restore();
  }
  // Cups raised in a toast above the heads.
  for (int i = 0; i < 3; ++i) {
    motifs::CupStyle s;
    s.band = character_color(ids[i]);
    s.saucer = false;
    p.save();
    p.rotate((i - 1) * 0.25f, {250.0f + i * 290.0f, 830});
    motifs::cup(p, {250.0f + i * 290.0f, 830}, 150, s);
    p.restore();
  }
  motifs::burst(p, {W / 2, 760}, 30, 70, 8, palette::kWarning);
  // The café counter they stand behind hides where the busts end.
  Path counter;
  // A torso ends 1024 * 0.64 = 655 below its origin, at 1575 for the middle bust and 1665 for the
  // others, so the counter has to start above 1575. The overhang of 40 on each side keeps the
  // rounded corners off the page.
  counter.add_rounded_rect(-40, 1560, W + 80, 420, 40);
  p.shadow(counter, Rgba{0, 0, 0, 0.4f}, 20, {0, -8});
  p.fill(counter, Paint::linear({0, 1560}, {0, H},
                                {{0, palette::kCopper}, {1, palette::kCopperDark.shade(-0.3f)}}));
  for (int i = 0; i < 5; ++i)
    motifs::bean(p, {160.0f + i * 190.0f, 1640.0f}, 54, i * 0.8f, palette::kEspresso);
  TextStyle ts;
  ts.outline = 14;
  ts.outline_color = palette::kNightTop;
  p.text("PARABÉNS!", {W / 2, 300}, p.fit_text("PARABÉNS!", 900, 170), palette::kWarning, ts);
  p.text("ROTA DO CAFÉ", {W / 2, 480}, 110, palette::kSurface, ts);
  print_caption(p, "MORVAIN • TESHKO • PYRELLE", palette::kSurface);
}

}  // namespace

// Any index other than 9 or 10 paints the finale.
void draw_cafe_print(Painter& p, int index) {
  switch (index) {
    case 9:
      falling_beans(p);
      break;
    case 10:
      pouring(p);
      break;
    default:
      finale(p);
      break;
  }
}

}  // namespace asset_gen::art
