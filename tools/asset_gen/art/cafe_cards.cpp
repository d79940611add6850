#include <cmath>
#include <string>

#include "tools/asset_gen/art/detail.h"
#include "tools/asset_gen/art/families.h"
#include "tools/asset_gen/art/motifs.h"
#include "tools/asset_gen/art/palette.h"
#include "tools/asset_gen/rng.h"

namespace asset_gen::art {
namespace {

constexpr float kW = 1200.0f;
constexpr float kH = 900.0f;

// The three printed cards of the café word puzzle. Like the posters they must be told apart
// by an image tracker, so each has its own colours, layout and a dense texture edge to edge.
struct CafeCard {
  const char* file;
  const char* word;
  std::uint32_t dark, mid, light, accent, paper;
  bool picture_left;
};

const CafeCard kCards[3] = {
    {"xicara", "XÍCARA", 0x3A2418, 0xE07A3F, 0xF3DFC1, 0x3FB67A, 0xFFF8EE, true},
    {"bule", "BULE", 0x1B1530, 0x3D6FE0, 0xCFC6E0, 0xF2C14E, 0xFFF8EE, false},
    {"grao", "GRÃO", 0x1D4D36, 0x6B3E26, 0xC8936A, 0xE04F5F, 0xF3DFC1, true},
};

void picture(Painter& p, int which, Vec2 c, const CafeCard& card) {
  switch (which) {
    case 0: {
      motifs::CupStyle s;
      s.band = Rgba::hex(card.mid);
      s.heart = true;
      motifs::cup(p, {c.x, c.y - 40}, 330, s);
      motifs::steam(p, {c.x, c.y - 60}, 200, 0.2f, Rgba::hex(card.dark));
      // Hand-painted dots and beans on the porcelain, so the cup is no flat patch either.
      Rng rng(78);
      for (int i = 0; i < 36; ++i) {
        const Vec2 d{c.x + rng.range(-0.42f, 0.42f) * 330 * (1.0f - 0.35f * (i % 4) / 3.0f),
                     c.y - 40 + rng.range(0.05f, 0.7f) * 330};
        if (std::fabs(d.x - c.x) > 140 - (d.y - c.y) * 0.3f) continue;
        Path dot;
        dot.add_circle(d, rng.range(4, 10));
        p.fill(dot, i % 2 ? Rgba::hex(card.accent) : Rgba::hex(card.dark));
      }
      break;
    }
    case 1: {
      const float size = 330;
      const Vec2 at{c.x + 20, c.y + 10};
      motifs::pot(p, at, size, Rgba::hex(card.mid), Rgba::hex(card.accent));
      // A painted pattern on the belly keeps the big pot from being one flat patch.
      Path belly;
      belly.add_ellipse({at.x, at.y + size * 0.1f}, size * 0.42f, size * 0.36f);
      p.save();
      p.clip(belly);
      Rng rng(77);
      for (int i = 0; i < 40; ++i) {
        Path dot;
        const Vec2 d{at.x + rng.range(-0.45f, 0.45f) * size,
                     at.y + rng.range(-0.25f, 0.45f) * size};
        if (i % 3 == 0)
          dot.add_star(d, 5, size * 0.05f, size * 0.02f, rng.range(0, 1));
        else
          dot.add_circle(d, size * rng.range(0.012f, 0.03f));
        p.fill(dot, i % 2 ? Rgba::hex(card.paper) : Rgba::hex(card.dark));
      }
      p.restore();
      break;
    }
    default:
      motifs::bean(p, {c.x - 70, c.y - 30}, 260, -0.5f, Rgba::hex(card.mid));
      motifs::bean(p, {c.x + 90, c.y + 60}, 200, 0.7f, Rgba::hex(card.mid).shade(-0.2f));
      motifs::bean(p, {c.x + 60, c.y - 130}, 110, 1.6f, Rgba::hex(card.light).shade(-0.3f));
      break;
  }
}

void draw_card(Painter& p, int which) {
  const CafeCard& card = kCards[which];
  const Rgba dark = Rgba::hex(card.dark), mid = Rgba::hex(card.mid), light = Rgba::hex(card.light);
  const Rgba accent = Rgba::hex(card.accent), paper = Rgba::hex(card.paper);
  Rng rng(0xCAFEull * 131 + static_cast<std::uint64_t>(which) * 104729);
  mosaic(p, 0, 0, kW, kH, 80, rng, {dark, mid, dark.shade(0.15f), mid.shade(-0.2f)});
  DetailStyle coarse;
  coarse.colors = {dark, mid, light, accent, paper};
  coarse.words = {card.word, "CAFÉ", "LINHA", "PALAVRA", "AROMA"};
  coarse.items = 1500;
  coarse.min_size = 12;
  coarse.max_size = 140;
  scatter(p, 0, 0, kW, kH, rng, coarse);

  const float px = card.picture_left ? 330.0f : kW - 330.0f;
  const float wx = card.picture_left ? 890.0f : 310.0f;
  // A rounded frame for the picture with its own finer texture inside.
  Path frame;
  frame.add_rounded_rect(px - 270, 150, 540, 600, 60);
  p.shadow(frame, Rgba{0, 0, 0, 0.5f}, 16, {0, 12});
  p.fill(frame, paper);
  p.save();
  p.clip(frame);
  mosaic(p, px - 270, 150, 540, 600, 50, rng,
         {paper, light, paper.shade(-0.08f), light.shade(0.2f)});
  DetailStyle fine;
  fine.colors = {dark, mid, accent};
  fine.items = 380;
  fine.min_size = 8;
  fine.max_size = 46;
  scatter(p, px - 270, 150, 540, 600, rng, fine);
  picture(p, which, {px, 450}, card);
  p.restore();
  p.stroke(frame, 14, dark.shade(-0.4f));

  TextStyle ts;
  ts.outline = 16;
  ts.outline_color = dark.shade(-0.5f);
  ts.rotation = card.picture_left ? -0.06f : 0.06f;
  const float size = p.fit_text(card.word, 470, 190);
  p.text(card.word, {wx, 420}, size, paper, ts);
  TextStyle small;
  small.outline = 8;
  small.outline_color = dark.shade(-0.5f);
  p.text("CARTÃO " + std::to_string(which + 1) + " DE 3", {wx, 600}, 54, light, small);
  code_block(p, {wx - 70, 680}, 140, 14, rng, dark.shade(-0.5f), paper);
}

}  // namespace

void add_cafe_cards(std::vector<AssetJob>& jobs) {
  for (int i = 0; i < 3; ++i)
    jobs.push_back(still(std::string("cafe_cards/") + kCards[i].file + ".png", 1200, 900, 12,
                         [i](Painter& p) { draw_card(p, i); }));
}

}  // namespace asset_gen::art
