#include <algorithm>
#include <cmath>
#include <string>

#include "tools/asset_gen/art/cafe_pattern.h"
#include "tools/asset_gen/art/character.h"
#include "tools/asset_gen/art/detail.h"
#include "tools/asset_gen/art/families.h"
#include "tools/asset_gen/art/motifs.h"
#include "tools/asset_gen/art/palette.h"

namespace asset_gen::art {
namespace {

constexpr float kW = 1240.0f;
constexpr float kH = 1754.0f;

// Each poster is one step of the coffee's journey, with its own colours and layout, so that no
// two can be confused by the player or by the tracker.
struct PosterDesign {
  const char* title;
  std::uint32_t colors[6];
  Vec2 number_at;
  float number_tilt;
  Vec2 medallion_at;
  bool title_on_top;
};

const PosterDesign kPosters[8] = {
    {"INÍCIO DA ROTA",
     {0x1B1530, 0x2E2151, 0xE07A3F, 0xFFF8EE, 0xF2C14E, 0x6B3E26},
     {420, 880},
     -0.08f,
     {900, 1250},
     true},
    {"O GRÃO",
     {0x3A2418, 0x6B3E26, 0xC8936A, 0xF3DFC1, 0x3FB67A, 0x111111},
     {820, 820},
     0.07f,
     {330, 1280},
     true},
    {"A COLHEITA",
     {0x1D4D36, 0x3FB67A, 0xE04F5F, 0xFFF8EE, 0x9BE3BE, 0x2B2233},
     {620, 1050},
     -0.04f,
     {330, 520},
     false},
    {"A TORRA",
     {0xB23A28, 0xE0563F, 0xF2C14E, 0x2B2233, 0xFFF8EE, 0x6B3E26},
     {380, 760},
     0.1f,
     {880, 1330},
     true},
    {"A MOAGEM",
     {0x2549A8, 0x3D6FE0, 0xF3DFC1, 0x1B1530, 0xE07A3F, 0xFFFFFF},
     {840, 1100},
     -0.1f,
     {340, 560},
     false},
    {"O AROMA",
     {0x4B2A6B, 0x8E5BC2, 0xF08A7A, 0xFFF8EE, 0x2B2233, 0xF2C14E},
     {600, 860},
     0.05f,
     {920, 1450},
     true},
    {"A XÍCARA",
     {0x0F5E63, 0x2FA8A0, 0xE07A3F, 0xFFF8EE, 0x2B2233, 0xC8936A},
     {460, 1100},
     -0.06f,
     {900, 520},
     false},
    {"FIM DA ROTA",
     {0x2B2233, 0xF2C14E, 0xE04F5F, 0xFFF8EE, 0x3D6FE0, 0x3FB67A},
     {660, 860},
     0.03f,
     {320, 1400},
     true},
};

std::vector<Rgba> colors_of(const PosterDesign& d) {
  std::vector<Rgba> out;
  for (std::uint32_t c : d.colors) out.push_back(Rgba::hex(c));
  return out;
}

float luminance(Rgba c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The poster's colours from darkest to lightest: lettering takes the two ends for contrast.
std::vector<Rgba> by_lightness(std::vector<Rgba> colors) {
  std::stable_sort(colors.begin(), colors.end(),
                   [](Rgba a, Rgba b) { return luminance(a) < luminance(b); });
  return colors;
}

// The picture in the medallion: what this step of the journey is about.
void theme(Painter& p, int number, Vec2 c, const std::vector<Rgba>& col) {
  switch (number) {
    case 1:
      motifs::route(p,
                    {{c.x - 170, c.y + 150},
                     {c.x - 80, c.y + 20},
                     {c.x + 20, c.y + 110},
                     {c.x + 60, c.y - 10}},
                    18, col[0]);
      motifs::pin(p, {c.x + 60, c.y + 10}, 260, col[2], col[3]);
      break;
    case 2:
      motifs::bean(p, {c.x - 50, c.y}, 260, -0.5f, col[1]);
      motifs::bean(p, {c.x + 90, c.y + 40}, 180, 0.6f, col[0]);
      break;
    case 3:
      for (int i = 0; i < 7; ++i) {
        const float a = 2 * kPi * i / 7.0f;
        Path cherry;
        cherry.add_circle({c.x + 110 * std::cos(a), c.y + 90 * std::sin(a)}, 58);
        p.fill(cherry, Paint::radial({c.x + 110 * std::cos(a) - 18, c.y + 90 * std::sin(a) - 18},
                                     70, {{0, col[2].shade(0.3f)}, {1, col[2].shade(-0.2f)}}));
      }
      {
        Path leaf;
        leaf.move_to({c.x - 170, c.y - 40});
        leaf.quad_to({c.x, c.y - 220}, {c.x + 170, c.y - 40});
        leaf.quad_to({c.x, c.y - 90}, {c.x - 170, c.y - 40});
        p.fill(leaf.close(), col[1]);
      }
      break;
    case 4:
      for (int i = 0; i < 5; ++i) {
        const float x = c.x - 160 + i * 80.0f;
        const float h = 230 + 60 * ((i * 7) % 3);
        p.fill(motifs::flame_path({x, c.y + 150}, 110, h, (i - 2) * 0.12f),
               Paint::linear({0, c.y - 150}, {0, c.y + 150}, {{0, col[2]}, {1, col[1]}}));
        p.fill(motifs::flame_path({x, c.y + 150}, 50, h * 0.5f, (i - 2) * 0.2f), col[3]);
      }
      break;
    case 5: {
      Path hopper;
      hopper.add_polygon({{c.x - 150, c.y - 190},
                          {c.x + 150, c.y - 190},
                          {c.x + 70, c.y - 40},
                          {c.x - 70, c.y - 40}});
      p.fill(hopper, col[1]);
      Path box;
      box.add_rounded_rect(c.x - 130, c.y - 50, 260, 230, 24);
      p.fill(box, col[0]);
      Path drawer;
      drawer.add_rounded_rect(c.x - 90, c.y + 60, 180, 70, 12);
      p.fill(drawer, col[2]);
      Path crank;
      crank.move_to({c.x, c.y - 190});
      crank.line_to({c.x, c.y - 230});
      crank.line_to({c.x + 120, c.y - 250});
      p.stroke(crank, 20, col[4]);
      Path knob;
      knob.add_circle({c.x + 130, c.y - 250}, 26);
      p.fill(knob, col[4]);
      break;
    }
    case 6:
      motifs::steam(p, {c.x, c.y + 180}, 340, 0.15f, col[3]);
      motifs::steam(p, {c.x + 60, c.y + 150}, 200, 0.6f, col[2]);
      break;
    case 7: {
      motifs::CupStyle s;
      s.band = col[2];
      s.heart = true;
      motifs::cup(p, {c.x, c.y - 60}, 300, s);
      break;
    }
    case 8:
    default:
      motifs::burst(p, c, 120, 220, 16, col[1]);
      {
        Path star;
        star.add_star(c, 5, 150, 64);
        p.fill(star, col[2]);
      }
      break;
  }
}

// UTF-8 text split into its characters, so accented letters survive being placed one by one.
std::vector<std::string> characters_of(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    out.push_back(text.substr(i, len));
    i += len;
  }
  return out;
}

void medallion(Painter& p, int number, Vec2 c, Rng& rng, const std::vector<Rgba>& col) {
  const float r = 250;
  Path disc;
  disc.add_circle(c, r);
  p.shadow(disc, Rgba{0, 0, 0, 0.5f}, 14, {0, 10});
  p.fill(disc, Paint::radial({c.x - 80, c.y - 80}, r * 1.4f,
                             {{0, col[4].shade(0.25f)}, {1, col[4].shade(-0.2f)}}));
  p.save();
  p.clip(disc);
  CafePattern fine;
  fine.inks = {col[0], col[3], col[4].shade(-0.4f)};
  fine.cell = 46;
  fine.size = 0.8f;
  cafe_pattern(p, c.x - r, c.y - r, 2 * r, 2 * r, rng, fine);
  // The picture sits small enough that the medallion's texture still shows around it.
  p.save();
  p.concat(
      Affine::translate(-c.x, -c.y).then(Affine::scale(0.72f)).then(Affine::translate(c.x, c.y)));
  theme(p, number, c, col);
  p.restore();
  p.restore();
  p.stroke(disc, 16, col[0].shade(-0.4f));
  // Lettering along the upper rim, each character turned to follow the circle.
  const std::vector<Rgba> tone = by_lightness(col);
  const std::vector<std::string> ring =
      characters_of("ROTA DO CAFÉ • PARADA " + std::to_string(number));
  const float radius = r + 46;
  const float step = 40.0f / radius;
  float a = -kPi / 2 - step * static_cast<float>(ring.size() - 1) * 0.5f;
  for (const std::string& ch : ring) {
    if (ch != " ") {
      TextStyle ts;
      ts.rotation = a + kPi / 2;
      ts.outline = 6;
      ts.outline_color = tone[0].shade(-0.4f);
      p.text(ch, {c.x + radius * std::cos(a), c.y + radius * std::sin(a)}, 50, tone[5], ts);
    }
    a += step;
  }
}

void big_number(Painter& p, int number, const PosterDesign& d, Rng& rng,
                const std::vector<Rgba>& col) {
  const std::vector<Rgba> tone = by_lightness(col);
  const std::string text = std::to_string(number);
  const float size = 1050;
  TextStyle outline;
  outline.rotation = d.number_tilt;
  outline.outline = 34;
  outline.outline_color = tone[0].shade(-0.5f);
  p.text(text, d.number_at, size, tone[5], outline);
  p.save();
  TextStyle clip_style;
  clip_style.rotation = d.number_tilt;
  p.clip_text(text, d.number_at, size, clip_style);
  Path inside;
  inside.add_rect(d.number_at.x - 520, d.number_at.y - 600, 1040, 1200);
  p.fill(inside, Paint::linear({d.number_at.x - 520, d.number_at.y - 600},
                               {d.number_at.x + 520, d.number_at.y + 600},
                               {{0, tone[5]}, {1, tone[4].shade(-0.15f)}}));
  // The digit is filled with roasted beans, as if poured into its outline.
  CafePattern beans;
  beans.inks = {tone[0], tone[1], tone[2]};
  beans.cell = 40;
  beans.size = 1.1f;
  beans.beans_only = true;
  cafe_pattern(p, d.number_at.x - 520, d.number_at.y - 600, 1040, 1200, rng, beans);
  p.restore();
}

// Who greets the player at this stop: the start and the end belong to all three; the other
// stops to the character whose route passes there.
std::vector<CharacterId> hosts(int number) {
  switch (number) {
    case 2:
    case 4:
      return {CharacterId::Pyrelle};
    case 3:
    case 6:
      return {CharacterId::Teshko};
    case 5:
    case 7:
      return {CharacterId::Morvain};
    default:
      return {CharacterId::Morvain, CharacterId::Teshko, CharacterId::Pyrelle};
  }
}

void host_portraits(Painter& p, int number, const PosterDesign& d, const std::vector<Rgba>& col) {
  const std::vector<CharacterId> who = hosts(number);
  // Opposite the medallion, standing on the hills at the bottom.
  const bool left = d.medallion_at.x > kW / 2;
  const float scale = who.size() == 1 ? 0.5f : 0.34f;
  const float bust_w = 768 * scale;
  const float bust_h = 1024 * scale;
  for (std::size_t i = 0; i < who.size(); ++i) {
    const float x = left ? 40 + static_cast<float>(i) * bust_w * 0.78f
                         : kW - 40 - bust_w - static_cast<float>(i) * bust_w * 0.78f;
    // Above the title when it sits at the bottom, above the footer otherwise.
    const float y = kH - bust_h - (d.title_on_top ? 170.0f : 380.0f) - (i % 2 ? 40.0f : 0.0f);
    Path halo;
    halo.add_circle({x + bust_w / 2, y + bust_h * 0.45f}, bust_w * 0.48f);
    p.fill(halo, character_color(who[i]).shade(0.35f));
    p.stroke(halo, 10, col[0].shade(-0.4f));
    p.save();
    p.concat(Affine::scale(scale).then(Affine::translate(x, y)));
    CharacterPose pose;
    pose.look = left ? 0.6f : -0.6f;
    pose.head_tilt = left ? 0.08f : -0.08f;
    draw_character(p, who[i], pose);
    p.restore();
  }
}

void draw_poster(Painter& p, int number) {
  const PosterDesign& d = kPosters[number - 1];
  const std::vector<Rgba> col = colors_of(d);
  Rng rng(0x504F5354ull * 31 + static_cast<std::uint64_t>(number) * 7919);
  Path ground;
  ground.add_rect(0, 0, kW, kH);
  p.fill(ground, Paint::linear({0, 0}, {kW * 0.4f, kH}, {{0, col[0]}, {1, col[1]}}));
  // Sun rays fanning out from behind the number, as on a printed announcement: they give
  // every part of the poster its own large-scale look.
  {
    const Vec2 o = d.number_at;
    const int rays = 26;
    const float turn = d.number_tilt * 3.0f;
    for (int i = 0; i < rays; ++i) {
      const float a0 = turn + 2 * kPi * static_cast<float>(i) / rays;
      const float a1 = a0 + kPi / rays * (0.35f + 0.3f * static_cast<float>((i * 5) % 4));
      Path ray;
      ray.move_to(o);
      ray.line_to({o.x + 3000 * std::cos(a0), o.y + 3000 * std::sin(a0)});
      ray.line_to({o.x + 3000 * std::cos(a1), o.y + 3000 * std::sin(a1)});
      // Each ray in its own ink of the poster, fading out towards the edges.
      const Rgba ink = col[static_cast<std::size_t>(2 + (i * 3) % 4)];
      p.fill(ray.close(),
             Paint::radial(o, kH * 0.7f, {{0, ink.shade(0.3f)}, {1, ink.shade(-0.6f)}}));
    }
  }
  // Light falling across the print from one corner, so the background never looks the same
  // twice from one side to the other.
  {
    Path light;
    light.add_rect(0, 0, kW, kH);
    const bool fromLeft = number % 2 == 1;
    p.fill(light,
           Paint::linear(
               {fromLeft ? 0.0f : kW, 0}, {fromLeft ? kW : 0.0f, kH},
               {{0, Rgba{1, 1, 1, 0.32f}}, {0.5f, Rgba{1, 1, 1, 0}}, {1, Rgba{0, 0, 0, 0.4f}}}));
  }
  // The printed café pattern over the ground, in the poster's own inks: a layer of big
  // motifs, then the fine one.
  CafePattern big;
  const std::vector<Rgba> ends = by_lightness(col);
  big.inks = {ends[0].shade(-0.3f), ends[5], col[2].shade(-0.2f), col[4].shade(0.2f)};
  big.cell = 230;
  big.size = 1.5f;
  cafe_pattern(p, 0, 0, kW, kH, rng, big);
  CafePattern pattern;
  pattern.inks = {col[1].shade(0.25f), col[2], col[4], col[0].shade(0.3f)};
  pattern.cell = 74;
  pattern.size = 0.95f;
  cafe_pattern(p, 0, 0, kW, kH, rng, pattern);
  coffee_hills(p, kW, kH * 0.76f, kH, rng, col[1].shade(-0.35f), col[3].shade(-0.2f), col[2]);
  host_portraits(p, number, d, col);
  medallion(p, number, d.medallion_at, rng, col);
  big_number(p, number, d, rng, col);

  // Title and footer lettering, outlined so they read over the texture.
  const std::vector<Rgba> tone = by_lightness(col);
  const float title_y = d.title_on_top ? 190.0f : kH - 250.0f;
  const float size = p.fit_text(d.title, kW - 160, 170);
  TextStyle ts;
  ts.outline = 16;
  ts.outline_color = tone[0].shade(-0.5f);
  ts.rotation = d.title_on_top ? -0.03f : 0.03f;
  p.text(d.title, {kW / 2, title_y}, size, tone[5], ts);
  const std::string footer = "PÔSTER " + std::to_string(number) + " DE 8  •  ROTA DO CAFÉ";
  TextStyle fs;
  fs.outline = 8;
  fs.outline_color = tone[0].shade(-0.5f);
  fs.anchor = Anchor::Left;
  const float footer_y = d.title_on_top ? kH - 90.0f : 90.0f;
  p.text(footer, {70, footer_y}, p.fit_text(footer, kW - 420, 56), tone[4], fs);
  code_block(p, {kW - 250, footer_y - 90}, 170, 17, rng, tone[0].shade(-0.5f), tone[5]);
}

}  // namespace

void add_posters(std::vector<AssetJob>& jobs) {
  for (int n = 1; n <= 8; ++n)
    jobs.push_back(still("posters/" + std::to_string(n) + ".png", 1240, 1754, 20,
                         [n](Painter& p) { draw_poster(p, n); }));
}

}  // namespace asset_gen::art
