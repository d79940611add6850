/*
 * Paints the route prints, one function per scene, with the index choosing the scene. A scene lays
 * its background first, then the scenery, the lettering and last the caption pill, so moving a
 * call changes what covers what. Scenes with random scatter own a generator with a fixed seed:
 * adding or removing a draw reshuffles the rest of that scene but no other. The portrait scenes
 * come from the shared print code, and only their captions are added here.
 */
#include <cmath>

#include "tools/asset_gen/art/motifs.h"
#include "tools/asset_gen/art/palette.h"
#include "tools/asset_gen/art/print_scenes.h"
#include "tools/asset_gen/rng.h"

namespace asset_gen::art {
namespace {

constexpr float W = kPrintW;
constexpr float H = kPrintH;

void night_city(Painter& p) {
  motifs::night_sky(p, W, H);
  motifs::stars(p, W, H * 0.55f, 160, 11);
  motifs::moon(p, {800, 330}, 110);
  Rng rng(21);
  // Two rows of buildings with lit windows, the far row paler.
  for (int row = 0; row < 2; ++row) {
    // Starts left of the edge and runs until a building begins past the right one, so both sides
    // are cut by the frame. Every step is at least 110 wide, which ends the loop.
    float x = -20;
    const Rgba wall =
        row == 0 ? palette::kNightBottom.shade(0.18f) : palette::kNightTop.shade(-0.2f);
    while (x < W) {
      const float bw = rng.range(110, 210);
      const float bh = rng.range(380, 760) - row * 200;
      // The near row is 200 shorter and stands 240 lower. A draw of 500 puts a far roof at 1000;
      // in the near row the height becomes 300 and the roof 1440.
      const float top = H - 420 - bh + row * 240;
      Path b;
      b.add_rect(x, top, bw - 8, H - top);
      p.fill(b, wall);
      // Windows keep 18 from the left wall and more than 10 from the right one. Every slot takes
      // one random draw, lit or not, so changing the spacing also changes the buildings that
      // follow.
      for (float wy = top + 30; wy < H - 470 + row * 240; wy += 54)
        for (float wx = x + 18; wx < x + bw - 40; wx += 40)
          if (rng.chance(0.45f)) {
            Path win;
            win.add_rect(wx, wy, 22, 30);
            p.fill(win, palette::kWarning.with_alpha(row == 0 ? 0.55f : 0.9f));
          }
      x += bw;
    }
  }
  // Painted after the buildings, whose walls run to the bottom of the print, so the street hides
  // their lower ends from y 1500 down.
  Path street;
  street.add_rect(0, H - 420, W, 420);
  p.fill(street, Paint::linear({0, H - 420}, {0, H},
                               {{0, palette::kNightBottom.shade(-0.3f)},
                                {1, palette::kNightTop.shade(-0.5f)}}));
  motifs::route(p, {{60, 1850}, {300, 1640}, {640, 1700}, {880, 1560}, {1000, 1430}}, 16,
                palette::kCopper);
  motifs::pin(p, {1000, 1460}, 170, palette::kCopper, palette::kSurface);
  TextStyle ts;
  ts.outline = 10;
  ts.outline_color = palette::kNightTop;
  p.text("BOA NOITE,", {W / 2, 640}, 110, palette::kSurface, ts);
  p.text("CAFÉ!", {W / 2, 790}, 150, palette::kCopper, ts);
  print_caption(p, "ROTA DO CAFÉ • A CIDADE ACORDADA", palette::kSurface);
}

void latte_top(Painter& p) {
  // A wooden table seen from above, with a cup of latte art in the middle.
  p.fill(print_area(), Rgba::hex(0x8A5A3A));
  Rng rng(5);
  // Seams fall every 80 units, and the grain is centred 40 further on, in the middle of each
  // board. Fourteen boards reach 1120, just past the print's width.
  for (int i = 0; i < 14; ++i) {
    Path plank;
    plank.add_rect(i * 80.0f, 0, 6, H);
    p.fill(plank, Rgba::hex(0x6E4329));
    for (int k = 0; k < 6; ++k) {
      Path grain;
      const float y = rng.range(0, H);
      grain.add_ellipse({i * 80.0f + 40, y}, 10, rng.range(30, 90));
      p.stroke(grain, 3, Rgba::hex(0x6E4329).with_alpha(0.6f));
    }
  }
  const Vec2 c{W / 2, 980};
  Path saucer;
  saucer.add_circle(c, 430);
  p.shadow(saucer, Rgba{0, 0, 0, 0.45f}, 40, {0, 30});
  p.fill(saucer, palette::kSurface.shade(-0.06f));
  Path cup;
  cup.add_circle(c, 330);
  p.fill(cup, palette::kSurface);
  Path handle;
  // Starts 300 from the centre, inside the cup's radius of 330, so the two shapes of one colour
  // join without a gap. The far end passes the saucer's edge by 50.
  handle.add_rounded_rect(c.x + 300, c.y - 50, 180, 100, 50);
  p.fill(handle, palette::kSurface);
  Path coffee;
  coffee.add_circle(c, 285);
  p.fill(coffee,
         Paint::radial(c, 285,
                       {{0, palette::kLatte}, {0.8f, palette::kCoffee}, {1, palette::kEspresso}}));
  // Latte art: a stack of hearts drawn into the crema.
  for (int i = 0; i < 4; ++i)
    p.fill(motifs::heart_path({c.x, c.y - 120 + i * 70.0f}, 300 - i * 55.0f),
           i % 2 == 0 ? palette::kCream : palette::kLatte);
  // Runs over the finished hearts in the colour of the odd ones, so it splits the cream hearts and
  // blends into the others.
  Path stem;
  stem.move_to({c.x, c.y - 220});
  stem.line_to({c.x, c.y + 200});
  p.stroke(stem, 10, palette::kLatte);
  const Vec2 beans[] = {{170, 360}, {260, 300}, {880, 1600}, {960, 1500}, {150, 1620}, {920, 260}};
  // The count has to match `beans`. Each bean turns 1.1 radians further than the last, from 0 to
  // 5.5.
  for (int i = 0; i < 6; ++i) motifs::bean(p, beans[i], 90, i * 1.1f);
  TextStyle ts;
  ts.outline = 10;
  ts.outline_color = palette::kEspresso;
  p.text("UM CAFÉ,", {W / 2, 250}, 120, palette::kSurface, ts);
  p.text("POR FAVOR", {W / 2, 400}, 120, palette::kWarning, ts);
  print_caption(p, "ROTA DO CAFÉ • COM CARINHO", palette::kSurface);
}

void cup_pattern(Painter& p) {
  p.fill(print_area(), palette::kCream);
  Rng rng(99);
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 4; ++c) {
      // Odd rows shift by half a column, like bricks: row 0 has centres at x 140 to 950 and row 1
      // at 275 to 1085, where the last motif is cut by the right edge.
      const Vec2 at{140.0f + c * 270.0f + (r % 2) * 135.0f, 120.0f + r * 200.0f};
      const int kind = rng.below(4);
      p.save();
      // Turning about `at` tilts the motif without moving it off the grid, and the restore below
      // stops tilts from adding up across cells.
      p.rotate(rng.range(-0.35f, 0.35f), at);
      if (kind == 0) {
        motifs::CupStyle s;
        s.band = (r + c) % 2 ? palette::kCopper : palette::kTeshko;
        s.saucer = false;
        // A cup is placed by its rim and hangs below it, so it is raised by 40 to sit nearer the
        // cell's centre.
        motifs::cup(p, {at.x, at.y - 40}, 110, s);
      } else if (kind == 1) {
        p.fill(motifs::heart_path(at, 90), palette::kError);
      } else if (kind == 2) {
        motifs::bean(p, at, 80, 0.5f);
      } else {
        motifs::sparkle(p, at, 36, palette::kWarning);
      }
      p.restore();
    }
  // Laid over the finished pattern to give the lettering a plain ground; it hides most of row 4,
  // centred at y 920.
  Path card;
  card.add_rounded_rect(120, 760, W - 240, 360, 60);
  p.shadow(card, Rgba{0, 0, 0, 0.3f}, 24, {0, 16});
  p.fill(card, palette::kSurface);
  p.text("FEITO COM", {W / 2, 870}, 96, palette::kInk);
  p.text("CARINHO", {W / 2, 1010}, 130, palette::kCopper);
  print_caption(p, "ROTA DO CAFÉ", palette::kSurface);
}

void plantation(Painter& p) {
  p.fill(
      print_area(),
      Paint::linear({0, 0}, {0, 1100},
                    {{0, Rgba::hex(0xF6A089)}, {0.6f, Rgba::hex(0xF2C14E)}, {1, palette::kCream}}));
  motifs::sun(p, {W / 2, 760}, 170, 0.0f, palette::kSurface.with_alpha(0.9f));
  const Rgba hills[4] = {Rgba::hex(0x6FBF8E), Rgba::hex(0x3FB67A), Rgba::hex(0x23865A),
                         Rgba::hex(0x1D4D36)};
  // Hills go from far to near, with bases at 900, 1130, 1360 and 1590. Each is filled down to the
  // bottom edge, so in reverse order the far hill would bury the nearer ones.
  for (int i = 0; i < 4; ++i) {
    const float base = 900 + i * 230.0f;
    Path hill;
    hill.move_to({0, base + 60});
    hill.cubic_to({300, base - 120 + i * 20}, {700, base + 80}, {W, base - 40});
    hill.line_to({W, H});
    hill.line_to({0, H});
    p.fill(hill.close(), hills[i]);
    // Rows of coffee shrubs along the hill, dotted with red cherries.
    for (float x = 40 + i * 30; x < W; x += 120) {
      const float y = base + 90 + 40 * std::sin(x * 0.01f + i);
      Path shrub;
      shrub.add_circle({x, y}, 38);
      shrub.add_circle({x + 34, y + 8}, 30);
      shrub.add_circle({x - 34, y + 8}, 30);
      p.fill(shrub, hills[i].shade(-0.25f));
      Path cherry;
      cherry.add_circle({x + 10, y - 6}, 9);
      cherry.add_circle({x - 18, y + 10}, 8);
      p.fill(cherry, palette::kError);
    }
  }
  TextStyle ts;
  ts.outline = 10;
  ts.outline_color = palette::kEspresso;
  p.text("DO CAMPO", {W / 2, 260}, 130, palette::kSurface, ts);
  p.text("À XÍCARA", {W / 2, 420}, 130, palette::kSurface, ts);
  print_caption(p, "ROTA DO CAFÉ • A COLHEITA", palette::kSurface);
}

void poster_wall(Painter& p) {
  p.fill(print_area(),
         Paint::linear({0, 0}, {W, H},
                       {{0, palette::kCopper}, {1, palette::kCopperDark.shade(-0.3f)}}));
  Rng rng(8);
  for (int i = 0; i < 220; ++i) {
    Path dot;
    dot.add_circle({rng.range(0, W), rng.range(0, H)}, rng.range(2, 6));
    p.fill(dot, palette::kEspresso.with_alpha(0.25f));
  }
  // Tones and spots are matched by index, and poster number i + 1 takes entry i, so both tables
  // need eight entries in the same order.
  const Rgba tones[8] = {palette::kNightBottom, palette::kCoffee,
                         palette::kTeshko,      palette::kPyrelle,
                         palette::kMorvain,     Rgba::hex(0x8E5BC2),
                         Rgba::hex(0x2FA8A0),   palette::kWarning.shade(-0.3f)};
  const Vec2 spots[8] = {{270, 390}, {760, 340},  {520, 660},  {230, 930},
                         {830, 880}, {540, 1180}, {250, 1420}, {820, 1400}};
  for (int i = 0; i < 8; ++i) {
    const Vec2 c = spots[i];
    // The tilts come from the generator that has already placed the dots, so another dot count
    // also changes how the posters hang.
    motifs::mini_poster(p, c, 330, i + 1, tones[i], rng.range(-0.2f, 0.2f));
    Path tack;
    tack.add_circle({c.x, c.y - 150}, 16);
    p.fill(tack, palette::kError);
  }
  TextStyle ts;
  ts.outline = 10;
  ts.outline_color = palette::kEspresso;
  p.text("OITO PÔSTERES,", {W / 2, 1560}, 84, palette::kSurface, ts);
  p.text("UMA ROTA", {W / 2, 1665}, 84, palette::kWarning, ts);
  print_caption(p, "ROTA DO CAFÉ • UMA ROTA", palette::kSurface);
}

void roast(Painter& p) {
  p.fill(print_area(),
         Paint::linear(
             {0, 0}, {0, H},
             {{0, palette::kEspresso}, {0.6f, Rgba::hex(0xB23A28)}, {1, palette::kWarning}}));
  Rng rng(44);
  for (int i = 0; i < 26; ++i) {
    const float x = rng.range(-40, W + 40);
    // Kept in a variable because the flame's shape and its gradient both need the same height: the
    // yellow end starts at H - h, near the tip.
    const float h = rng.range(400, 900);
    // The base lies 40 below the print, so the flames rise out of the bottom edge.
    p.fill(motifs::flame_path({x, H + 40}, rng.range(160, 300), h, rng.range(-0.3f, 0.3f)),
           Paint::linear({0, H - h}, {0, H},
                         {{0, palette::kWarning.with_alpha(0.9f)}, {1, palette::kPyrelle}}));
  }
  for (int i = 0; i < 16; ++i)
    motifs::bean(p, {rng.range(80, W - 80), rng.range(300, 1300)}, rng.range(70, 150),
                 rng.range(0, kPi), palette::kCoffee.shade(rng.range(-0.3f, 0.1f)));
  TextStyle ts;
  ts.outline = 12;
  ts.outline_color = palette::kEspresso;
  p.text("TORRA", {W / 2, 300}, 200, palette::kWarning, ts);
  p.text("NO PONTO", {W / 2, 480}, 120, palette::kSurface, ts);
  print_caption(p, "ROTA DO CAFÉ • A TORRA", palette::kSurface);
}

}  // namespace

// Any index outside 0 to 7 gets the last portrait, so an unexpected value still yields a full
// picture.
void draw_route_print(Painter& p, int index) {
  switch (index) {
    case 0:
      night_city(p);
      break;
    case 1:
      latte_top(p);
      break;
    case 2:
      portrait_print(p, 0);
      // The caption has to follow the portrait, which repaints the whole print and stands its
      // figure across the caption's place.
      print_caption(p, "MORVAIN • ROTA DO CAFÉ", palette::kSurface);
      break;
    case 3:
      cup_pattern(p);
      break;
    case 4:
      plantation(p);
      break;
    case 5:
      portrait_print(p, 1);
      print_caption(p, "TESHKO • ROTA DO CAFÉ", palette::kSurface);
      break;
    case 6:
      poster_wall(p);
      break;
    case 7:
      roast(p);
      break;
    case 8:
    default:
      portrait_print(p, 2);
      print_caption(p, "PYRELLE • ROTA DO CAFÉ", palette::kSurface);
      break;
  }
}

}  // namespace asset_gen::art
