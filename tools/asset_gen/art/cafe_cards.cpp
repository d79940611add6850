#include <cmath>
#include <string>

#include "tools/asset_gen/art/cafe_pattern.h"
#include "tools/asset_gen/art/detail.h"
#include "tools/asset_gen/art/families.h"
#include "tools/asset_gen/art/motifs.h"
#include "tools/asset_gen/art/palette.h"
#include "tools/asset_gen/rng.h"

namespace asset_gen::art {
namespace {

constexpr float kW = 1200.0f;
constexpr float kH = 900.0f;

// The three printed cards of the café word puzzle, as a café would hand them out: one
// illustrated motif in a medallion, the word on a banner, and a background printed from the
// illustration's own elements. An image tracker must tell them apart, so each has its own
// colours, stripes and layout.
struct CafeCard {
  const char* file;
  const char* word;
  std::uint32_t dark, mid, light, accent, paper;
  bool picture_left;
  float stripe_turn;  // radians: the ground's stripes run a different way on each card
};

const CafeCard kCards[3] = {
    {"xicara", "XÍCARA", 0x3A2418, 0xE07A3F, 0xF3DFC1, 0x3FB67A, 0xFFF8EE, true, 0.5f},
    {"bule", "BULE", 0x1B1530, 0x3D6FE0, 0xCFC6E0, 0xF2C14E, 0xFFF8EE, false, -0.35f},
    {"grao", "GRÃO", 0x1D4D36, 0x6B3E26, 0xC8936A, 0xE04F5F, 0xF3DFC1, true, 1.2f},
};

// The card's one illustration, drawn around `c` about 330 units wide.
void picture(Painter& p, int which, Vec2 c, const CafeCard& card) {
  const Rgba dark = Rgba::hex(card.dark), mid = Rgba::hex(card.mid);
  const Rgba accent = Rgba::hex(card.accent), paper = Rgba::hex(card.paper);
  switch (which) {
    case 0: {
      motifs::CupStyle s;
      s.band = mid;
      s.heart = true;
      motifs::cup(p, {c.x, c.y - 20}, 320, s);
      motifs::steam(p, {c.x, c.y - 40}, 190, 0.2f, dark);
      // Hand-painted porcelain: rows of little hearts, beans and dots above and below the band.
      {
        const float top = c.y - 20;
        Path body;
        body.add_polygon({{c.x - 150, top + 10},
                          {c.x + 150, top + 10},
                          {c.x + 110, top + 240},
                          {c.x - 110, top + 240}});
        p.save();
        p.clip(body);
        int k = 0;
        for (float y : {top + 45.0f, top + 160.0f, top + 200.0f, top + 232.0f}) {
          const float step = y < top + 100 ? 38.0f : 32.0f;
          for (float x = c.x - 160 + (k % 2) * step * 0.5f; x < c.x + 160; x += step, ++k) {
            const Rgba ink = k % 3 == 0 ? accent : (k % 3 == 1 ? dark : mid);
            if (k % 4 == 0)
              p.fill(motifs::heart_path({x, y}, 22), ink);
            else if (k % 4 == 2)
              motifs::bean(p, {x, y}, 20, 0.5f * static_cast<float>(k), ink);
            else {
              Path dot;
              dot.add_star({x, y}, 4 + k % 3, 9, 4, 0.3f * static_cast<float>(k));
              p.fill(dot, ink);
            }
          }
        }
        p.restore();
      }
      // A row of painted beans along the saucer's rim, as on hand-painted porcelain.
      for (int i = 0; i < 7; ++i)
        motifs::bean(p, {c.x - 150 + 50.0f * i, c.y + 238}, 26, 0.4f * i, dark.shade(0.2f));
      break;
    }
    case 1: {
      const float size = 340;
      const Vec2 at{c.x + 20, c.y + 20};
      motifs::pot(p, at, size, mid, accent);
      // Painted flowers on the belly: stars with a dot at the heart.
      Path belly;
      belly.add_ellipse({at.x, at.y + size * 0.1f}, size * 0.42f, size * 0.36f);
      p.save();
      p.clip(belly);
      for (int i = 0; i < 5; ++i) {
        const Vec2 d{at.x - size * 0.3f + size * 0.15f * i, at.y + size * (i % 2 ? 0.3f : 0.0f)};
        Path flower;
        flower.add_star(d, 6, size * 0.06f, size * 0.025f, 0.3f * i);
        p.fill(flower, paper);
        Path dot;
        dot.add_circle(d, size * 0.015f);
        p.fill(dot, dark);
      }
      p.restore();
      motifs::steam(p, {at.x - size * 0.62f, at.y - size * 0.25f}, 130, 0.5f, dark);
      break;
    }
    default:
      // Roasted beans on a coffee sprig.
      for (int i = 0; i < 4; ++i) {
        Path leaf;
        const float a = -0.9f + 0.6f * i;
        leaf.move_to({0, 0});
        leaf.quad_to({70, -40}, {150, 0});
        leaf.quad_to({70, 40}, {0, 0});
        p.fill(leaf.close().transformed(
                   Affine::rotate(a).then(Affine::translate(c.x - 40, c.y + 120))),
               Rgba::hex(card.dark).shade(0.35f - 0.12f * i));
      }
      motifs::bean(p, {c.x - 60, c.y - 20}, 250, -0.5f, mid);
      motifs::bean(p, {c.x + 90, c.y + 60}, 190, 0.7f, mid.shade(-0.2f));
      motifs::bean(p, {c.x + 70, c.y - 130}, 110, 1.6f, Rgba::hex(card.light).shade(-0.3f));
      // The roast's speckles and oil sheen on the big beans, so each reads as a roasted bean.
      {
        Rng rng(31);
        const struct {
          Vec2 at;
          float size, angle;
        } beans[2] = {{{c.x - 60, c.y - 20}, 250, -0.5f}, {{c.x + 90, c.y + 60}, 190, 0.7f}};
        for (const auto& b : beans) {
          p.save();
          p.clip(motifs::bean_path(b.at, b.size * 0.92f, b.angle));
          for (int i = 0; i < 60; ++i) {
            const Vec2 d{b.at.x + rng.range(-0.4f, 0.4f) * b.size,
                         b.at.y + rng.range(-0.5f, 0.5f) * b.size};
            Path fleck;
            if (i % 3 == 0)
              fleck.add_star(d, 4, rng.range(6, 11), rng.range(2, 4), rng.range(0, 1));
            else
              fleck.add_ellipse(d, rng.range(3, 8), rng.range(2, 5));
            p.fill(fleck, i % 3 == 0 ? paper.with_alpha(0.85f) : mid.shade(i % 2 ? -0.5f : 0.35f));
          }
          p.restore();
        }
      }
      break;
  }
}

// Stripes across the whole card in two of its inks, turned its own way.
void stripes(Painter& p, const CafeCard& card, Rgba a, Rgba b) {
  Path ground;
  ground.add_rect(0, 0, kW, kH);
  p.fill(ground, a);
  p.save();
  p.rotate(card.stripe_turn, {kW / 2, kH / 2});
  Path bands;
  for (int i = -20; i < 20; ++i) {
    // Stripes of two widths, so the pattern has a rhythm rather than one repeated step.
    const float x = kW / 2 + 90.0f * i;
    bands.add_rect(x, -kH, (i % 3 == 0) ? 46.0f : 22.0f, 3 * kH);
  }
  p.fill(bands, b);
  p.restore();
}

// A printed double border with a motif at each corner.
void border(Painter& p, Rgba ink, Rgba paper, Rgba accent) {
  Path outer;
  outer.add_rounded_rect(22, 22, kW - 44, kH - 44, 40);
  p.stroke(outer, 14, ink);
  Path inner;
  inner.add_rounded_rect(46, 46, kW - 92, kH - 92, 28);
  p.stroke(inner.dashed(26, 14), 6, paper);
  const Vec2 corners[4] = {{58, 58}, {kW - 58, 58}, {58, kH - 58}, {kW - 58, kH - 58}};
  for (int i = 0; i < 4; ++i) {
    Path disc;
    disc.add_circle(corners[i], 40);
    p.fill(disc, ink);
    motifs::bean(p, corners[i], 52, 0.8f + 0.9f * i, accent);
  }
}

// The word on a ribbon, its letters filled with the card's beans and leaves.
void banner(Painter& p, const CafeCard& card, Vec2 at, Rng& rng) {
  const Rgba dark = Rgba::hex(card.dark), mid = Rgba::hex(card.mid);
  const Rgba light = Rgba::hex(card.light), accent = Rgba::hex(card.accent);
  const Rgba paper = Rgba::hex(card.paper);
  const float tilt = card.picture_left ? -0.06f : 0.06f;
  p.save();
  p.rotate(tilt, at);
  Path ribbon;
  ribbon.add_polygon({{at.x - 280, at.y - 130},
                      {at.x + 280, at.y - 130},
                      {at.x + 250, at.y},
                      {at.x + 280, at.y + 130},
                      {at.x - 280, at.y + 130},
                      {at.x - 250, at.y}});
  p.shadow(ribbon, Rgba{0, 0, 0, 0.45f}, 12, {0, 10});
  p.fill(ribbon, Paint::linear({at.x, at.y - 130}, {at.x, at.y + 130},
                               {{0, dark.shade(0.2f)}, {1, dark.shade(-0.3f)}}));
  p.stroke(ribbon, 8, accent);
  p.restore();
  const float size = p.fit_text(card.word, 470, 190);
  TextStyle ts;
  ts.outline = 16;
  ts.outline_color = dark.shade(-0.5f);
  ts.rotation = tilt;
  p.text(card.word, at, size, paper, ts);
  p.save();
  TextStyle clip_style;
  clip_style.rotation = tilt;
  p.clip_text(card.word, at, size, clip_style);
  Path inside;
  inside.add_rect(at.x - 300, at.y - 160, 600, 320);
  p.fill(inside, Paint::linear({at.x, at.y - 120}, {at.x, at.y + 120}, {{0, paper}, {1, light}}));
  CafePattern fill;
  fill.inks = {mid, accent.shade(-0.2f), dark.shade(0.3f)};
  fill.cell = 34;
  fill.size = 0.9f;
  fill.beans_only = true;
  cafe_pattern(p, at.x - 300, at.y - 160, 600, 320, rng, fill);
  p.restore();
}

void draw_card(Painter& p, int which) {
  const CafeCard& card = kCards[which];
  const Rgba dark = Rgba::hex(card.dark), mid = Rgba::hex(card.mid), light = Rgba::hex(card.light);
  const Rgba accent = Rgba::hex(card.accent), paper = Rgba::hex(card.paper);
  Rng rng(0xCAFEull * 131 + static_cast<std::uint64_t>(which) * 104729);
  stripes(p, card, mid.shade(-0.1f), mid.shade(0.15f));
  // Light falling across from one side, so the two halves of the card never look alike.
  {
    Path light_fall;
    light_fall.add_rect(0, 0, kW, kH);
    p.fill(light_fall,
           Paint::linear(
               {card.picture_left ? kW : 0.0f, 0}, {card.picture_left ? 0.0f : kW, kH},
               {{0, Rgba{1, 1, 1, 0.3f}}, {0.5f, Rgba{1, 1, 1, 0}}, {1, Rgba{0, 0, 0, 0.35f}}}));
  }
  // The printed café pattern: large motifs, then a finer layer between them.
  CafePattern big;
  big.inks = {dark, paper, accent, light.shade(-0.1f)};
  big.cell = 150;
  big.size = 1.3f;
  cafe_pattern(p, 0, 0, kW, kH, rng, big);
  CafePattern fine;
  fine.inks = {dark.shade(0.25f), light, accent.shade(0.2f), paper};
  fine.cell = 62;
  fine.size = 0.9f;
  cafe_pattern(p, 0, 0, kW, kH, rng, fine);
  border(p, dark.shade(-0.3f), paper, accent);

  const float px = card.picture_left ? 330.0f : kW - 330.0f;
  const float wx = card.picture_left ? 870.0f : 330.0f;
  // The medallion: a sunburst behind the motif, its own fine pattern around it.
  Path frame;
  frame.add_rounded_rect(px - 250, 140, 500, 620, 70);
  p.shadow(frame, Rgba{0, 0, 0, 0.5f}, 16, {0, 12});
  p.fill(frame, paper);
  p.save();
  p.clip(frame);
  motifs::burst(p, {px, 450}, 150, 520, 22, light);
  CafePattern inner;
  inner.inks = {mid.shade(0.2f), accent, dark.shade(0.3f)};
  inner.cell = 48;
  inner.size = 0.7f;
  cafe_pattern(p, px - 250, 140, 500, 620, rng, inner);
  Path halo;
  halo.add_circle({px, 450}, 200);
  p.fill(halo, paper.with_alpha(0.85f));
  p.stroke(halo, 8, mid);
  picture(p, which, {px, 450}, card);
  p.restore();
  p.stroke(frame, 14, dark.shade(-0.4f));

  banner(p, card, {wx, 380}, rng);
  TextStyle small;
  small.outline = 8;
  small.outline_color = dark.shade(-0.5f);
  p.text("CARTÃO " + std::to_string(which + 1) + " DE 3", {wx, 590}, 54, paper, small);
  p.text("CAFÉ • PALAVRAS", {wx, 670}, 40, light, small);
  code_block(p, {wx - 60, 712}, 120, 12, rng, dark.shade(-0.5f), paper);
}

}  // namespace

void add_cafe_cards(std::vector<AssetJob>& jobs) {
  for (int i = 0; i < 3; ++i)
    jobs.push_back(still(std::string("cafe_cards/") + kCards[i].file + ".png", 1200, 900, 12,
                         [i](Painter& p) { draw_card(p, i); }));
}

}  // namespace asset_gen::art
