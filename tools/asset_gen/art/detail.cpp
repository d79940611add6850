/*
 * Fills rectangles with dense random detail: a gapless triangle mosaic as a ground, loose shapes
 * and text over it, and a mark that resembles a printed code. Every random choice is drawn from
 * the caller's Rng, so the number and order of draws are part of the result: an added or moved
 * draw changes whatever is drawn after it. Nothing here clips, so shapes near an edge can reach
 * past the rectangle.
 */
#include "tools/asset_gen/art/detail.h"

#include <cmath>

#include "tools/asset_gen/art/motifs.h"

namespace asset_gen::art {
namespace {

// An empty list gives opaque black and takes no draw from the Rng.
Rgba pick(Rng& rng, const std::vector<Rgba>& colors) {
  return colors.empty() ? Rgba{0, 0, 0, 1}
                        : colors[static_cast<size_t>(rng.below(static_cast<int>(colors.size())))];
}

// Places the corners evenly on a circle of radius r, the first one at angle rot. Callers pass at
// least three sides.
Path regular(Vec2 c, int sides, float r, float rot) {
  std::vector<Vec2> pts;
  for (int i = 0; i < sides; ++i) {
    const float a = rot + 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  Path p;
  p.add_polygon(pts);
  return p;
}

}  // namespace

// Builds a grid of shared corner points, then splits each cell into two triangles of separately
// picked colours. The cell size must be above zero, as it divides the width and height.
void mosaic(Painter& p, float x, float y, float w, float h, float cell, Rng& rng,
            const std::vector<Rgba>& colors) {
  // The extra column makes up for the grid starting half a cell early. With w = 100 and cell = 40
  // there are 4 columns, running from -20 to 140 relative to x.
  const int cols = static_cast<int>(std::ceil(w / cell)) + 1;
  const int rows = static_cast<int>(std::ceil(h / cell)) + 1;
  std::vector<Vec2> grid(static_cast<size_t>(cols + 1) * (rows + 1));
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      // Outer points do not move across their edge, so the border stays straight and the rectangle
      // covered. Inner points move at most 0.38 of a cell, which keeps neighbours in a row at
      // least 0.24 of a cell apart in x.
      const float jx = (c == 0 || c == cols) ? 0 : rng.range(-0.38f, 0.38f) * cell;
      const float jy = (r == 0 || r == rows) ? 0 : rng.range(-0.38f, 0.38f) * cell;
      grid[static_cast<size_t>(r) * (cols + 1) + c] = {x + c * cell + jx - cell * 0.5f,
                                                       y + r * cell + jy - cell * 0.5f};
    }
  const auto at = [&](int c, int r) { return grid[static_cast<size_t>(r) * (cols + 1) + c]; };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // The coin toss picks which diagonal cuts the cell, a to e or b to d, so the cuts do not all
      // lean the same way.
      const bool flip = rng.chance(0.5f);
      const Vec2 a = at(c, r), b = at(c + 1, r), d = at(c, r + 1), e = at(c + 1, r + 1);
      Path t1, t2;
      if (flip) {
        t1.add_polygon({a, b, e});
        t2.add_polygon({a, e, d});
      } else {
        t1.add_polygon({a, b, d});
        t2.add_polygon({b, e, d});
      }
      p.fill(t1, pick(rng, colors));
      p.fill(t2, pick(rng, colors));
    }
}

void scatter(Painter& p, float x, float y, float w, float h, Rng& rng, const DetailStyle& st) {
  // Words and numbers are rendered once each and then placed many times at other sizes and
  // angles, which keeps the font lock out of the hot loop.
  std::vector<Mask> glyphs;
  for (const std::string& word : st.words) glyphs.push_back(p.text_mask(word, 72));
  // These draws come before the items, so changing how many numbers are made also changes every
  // shape that follows.
  for (int n = 0; n < 10; ++n) glyphs.push_back(p.text_mask(std::to_string(rng.below(1000)), 72));
  const float ratio = st.max_size / st.min_size;
  for (int i = 0; i < st.items; ++i) {
    const float u = rng.unit();
    // Cubing u favours small sizes while the power keeps the result between the two limits. With
    // the default 10 to 120, u = 0.5 gives 10 * 12^0.125, about 13.6, so half the items are
    // smaller than that. min_size must be above zero.
    const float s = st.min_size * std::pow(ratio, u * u * u);
    // Braces guarantee that x is drawn before y; function arguments would leave that order to the
    // compiler.
    const Vec2 c{rng.range(x, x + w), rng.range(y, y + h)};
    const float rot = rng.range(0, 2 * kPi);
    const Rgba col = pick(rng, st.colors);
    // Kinds 10 and 11 both fall to the default case, so about one item in six is a number or word.
    const int kind = rng.below(12);
    Path shape;
    switch (kind) {
      case 0:
        shape = regular(c, 3, s * 0.6f, rot);
        p.fill(shape, col);
        break;
      case 1:
        shape.add_rect(-s * 0.5f, -s * 0.3f, s, s * 0.6f);
        // The bar is built around the origin, so it must be turned before it is moved; the other
        // order would swing it around the canvas corner.
        p.fill(shape.transformed(Affine::rotate(rot).then(Affine::translate(c.x, c.y))), col);
        break;
      case 2:
        shape.add_circle(c, s * 0.4f);
        p.fill(shape, col);
        break;
      case 3:
        shape.add_circle(c, s * 0.4f);
        p.stroke(shape, std::max(2.0f, s * 0.12f), col);
        break;
      case 4:
        shape.add_star(c, 4 + rng.below(5), s * 0.55f, s * 0.24f, rot);
        p.fill(shape, col);
        break;
      case 5: {
        const float t = s * 0.16f;
        shape.add_rect(-s * 0.5f, -t, s, 2 * t);
        shape.add_rect(-t, -s * 0.5f, 2 * t, s);
        p.fill(shape.transformed(Affine::rotate(rot).then(Affine::translate(c.x, c.y))), col);
        break;
      }
      case 6: {
        shape.move_to({c.x - s * 0.6f, c.y});
        // Three to six strokes span 1.2 * s, starting at mid height and then alternating above and
        // below it.
        const int zig = 3 + rng.below(4);
        for (int k = 1; k <= zig; ++k)
          shape.line_to(
              {c.x - s * 0.6f + s * 1.2f * k / zig, c.y + ((k % 2) ? -s * 0.25f : s * 0.25f)});
        p.stroke(shape.transformed(Affine::rotate_about(rot, c)), std::max(2.0f, s * 0.08f), col);
        break;
      }
      case 7:
        shape.move_to(c);
        // Starting at the centre makes the closed arc a wedge, of roughly 46 to 149 degrees.
        shape.arc_to(c, s * 0.5f, rot, rot + rng.range(0.8f, 2.6f));
        p.fill(shape.close(), col);
        break;
      case 8:
        motifs::bean(p, c, s * 0.8f, rot, col);
        break;
      case 9:
        shape = regular(c, 5 + rng.below(3), s * 0.45f, rot);
        p.fill(shape, col);
        break;
      default: {
        if (glyphs.empty()) break;
        const Mask& g = glyphs[static_cast<size_t>(rng.below(static_cast<int>(glyphs.size())))];
        if (g.empty()) break;
        // The masks were rendered at size 72, so this brings the text to 0.8 * s; at s = 90 the
        // scale is exactly 1.
        const float k = s * 0.8f / 72.0f;
        // The mask's middle goes to the origin first, so scaling and turning happen about it. Text
        // ignores rot and leans at most 0.6 radians, which keeps it from standing upside down.
        const Affine place = Affine::translate(-g.w * 0.5f, -g.h * 0.5f)
                                 .then(Affine::scale(k))
                                 .then(Affine::rotate(rng.range(-0.6f, 0.6f)))
                                 .then(Affine::translate(c.x, c.y));
        p.draw_mask(g, place, col);
        break;
      }
    }
  }
}

// Paints the paper with a 6% margin on each side, then the random cells as one path, then the
// corner squares over them. cells must be above zero, and from 7 up the corner squares and their
// clear borders do not overlap.
void code_block(Painter& p, Vec2 tl, float size, int cells, Rng& rng, Rgba ink, Rgba paper) {
  Path bg;
  bg.add_rect(tl.x - size * 0.06f, tl.y - size * 0.06f, size * 1.12f, size * 1.12f);
  p.fill(bg, paper);
  const float cs = size / static_cast<float>(cells);
  Path dots;
  for (int r = 0; r < cells; ++r)
    for (int c = 0; c < cells; ++c)
      if (rng.chance(0.5f)) dots.add_rect(tl.x + c * cs, tl.y + r * cs, cs, cs);
  p.fill(dots, ink);
  // Three finder squares, as on printed codes: bold corners the eye (and a tracker) anchor on.
  for (Vec2 o : {tl, Vec2{tl.x + size - 3 * cs, tl.y}, Vec2{tl.x, tl.y + size - 3 * cs}}) {
    // Wipes the random cells under the corner square and half a cell around it, so that it stands
    // apart from the noise.
    Path ring;
    ring.add_rect(o.x - cs * 0.5f, o.y - cs * 0.5f, cs * 4, cs * 4);
    p.fill(ring, paper);
    Path outer;
    outer.add_rect(o.x, o.y, cs * 3, cs * 3);
    p.fill(outer, ink);
    Path hole;
    // With 10-unit cells the outer square is 30 wide and this hole 18, leaving a frame 6 thick
    // around the 10-unit dot.
    hole.add_rect(o.x + cs * 0.6f, o.y + cs * 0.6f, cs * 1.8f, cs * 1.8f);
    p.fill(hole, paper);
    Path dot;
    dot.add_rect(o.x + cs, o.y + cs, cs, cs);
    p.fill(dot, ink);
  }
}

}  // namespace asset_gen::art
