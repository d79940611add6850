/*
 * Paints two café backdrops onto a Painter: motifs scattered over a rectangle, and a plantation of
 * hills with crop rows in front. cafe_pattern walks a grid and picks motif, size, turn and inks
 * per cell, while coffee_hills layers bands from far to near; both draw leaves through the same
 * helper. Their randomness comes from the caller's Rng, so adding, removing or reordering a draw
 * changes what is painted after it.
 */
#include "tools/asset_gen/art/cafe_pattern.h"

#include <cmath>

#include "tools/asset_gen/art/motifs.h"

namespace asset_gen::art {
namespace {

constexpr float kPi = 3.14159265f;

// Built lying along x at the origin, then turned, then moved to c; moving first would swing the
// leaf round the origin. A quadratic curve reaches half way to its control point, so s = 100 gives
// a leaf 100 long and 42 wide.
Path leaf_path(Vec2 c, float s, float angle) {
  Path leaf;
  leaf.move_to({-s * 0.5f, 0});
  leaf.quad_to({0, -s * 0.42f}, {s * 0.5f, 0});
  leaf.quad_to({0, s * 0.42f}, {-s * 0.5f, 0});
  leaf.close();
  return leaf.transformed(Affine::rotate(angle).then(Affine::translate(c.x, c.y)));
}

void leaf(Painter& p, Vec2 c, float s, float angle, Rgba ink) {
  p.fill(leaf_path(c, s, angle), ink);
  Path vein;
  vein.move_to({-s * 0.4f, 0});
  vein.line_to({s * 0.4f, 0});
  for (float t : {-0.2f, 0.05f, 0.3f}) {
    vein.move_to({s * t, 0});
    vein.line_to({s * (t + 0.12f), -s * 0.16f});
    vein.move_to({s * t, 0});
    vein.line_to({s * (t + 0.12f), s * 0.16f});
  }
  // The veins take the blade's own transform, so they turn and move with it. Below s = 30 the 1.5
  // floor sets the stroke width: s = 20 would otherwise give 1.0.
  p.stroke(vein.transformed(Affine::rotate(angle).then(Affine::translate(c.x, c.y))),
           std::max(1.5f, s * 0.05f), ink.shade(-0.45f));
}

void small_cup(Painter& p, Vec2 c, float s, float angle, Rgba ink, Rgba inner) {
  p.save();
  p.rotate(angle, c);
  Path body;
  body.move_to({c.x - s * 0.4f, c.y - s * 0.25f});
  body.line_to({c.x + s * 0.4f, c.y - s * 0.25f});
  body.line_to({c.x + s * 0.3f, c.y + s * 0.3f});
  body.line_to({c.x - s * 0.3f, c.y + s * 0.3f});
  p.fill(body.close(), ink);
  Path handle;
  handle.add_circle({c.x + s * 0.45f, c.y}, s * 0.14f);
  p.stroke(handle, std::max(2.0f, s * 0.07f), ink);
  Path coffee;
  coffee.add_rect(c.x - s * 0.36f, c.y - s * 0.24f, s * 0.72f, s * 0.1f);
  p.fill(coffee, inner);
  Path saucer;
  saucer.add_rect(c.x - s * 0.5f, c.y + s * 0.32f, s, s * 0.08f);
  p.fill(saucer, ink);
  p.restore();
}

}  // namespace

void cafe_pattern(Painter& p, float x, float y, float w, float h, Rng& rng, const CafePattern& st) {
  // With no inks there is nothing to index, so this returns before any random draw. st.cell must
  // be above zero, as it divides the size.
  if (st.inks.empty()) return;
  // The extra column and row reach the far edges: w = 400 with a cell of 80 gives 6 columns, at 0
  // to 400. No clip is set here, so motifs can spill outside the rectangle.
  const int cols = static_cast<int>(std::ceil(w / st.cell)) + 1;
  const int rows = static_cast<int>(std::ceil(h / st.cell)) + 1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      // Offset rows, then jitter: a hand-placed pattern rather than a stamped tile.
      const float ox = (r % 2) ? st.cell * 0.5f : 0.0f;
      const Vec2 at{x + c * st.cell + ox + rng.range(-0.3f, 0.3f) * st.cell,
                    y + r * st.cell + rng.range(-0.3f, 0.3f) * st.cell};
      const float s = st.cell * st.size * rng.range(0.55f, 1.05f);
      const float turn = rng.range(0, 2 * kPi);
      const Rgba ink =
          st.inks[static_cast<std::size_t>(rng.below(static_cast<int>(st.inks.size())))];
      const Rgba other =
          st.inks[static_cast<std::size_t>(rng.below(static_cast<int>(st.inks.size())))];
      // beans_only gives about four beans to one leaf; otherwise the kinds run from 0 to 7, and 7
      // lands in default, the star.
      const int kind = st.beans_only ? (rng.chance(0.8f) ? 0 : 1) : rng.below(8);
      switch (kind) {
        case 0:
          motifs::bean(p, at, s * 0.75f, turn, ink);
          break;
        case 1:
          leaf(p, at, s * 0.95f, turn, ink);
          break;
        case 2:
          small_cup(p, at, s * 0.8f, rng.range(-0.5f, 0.5f), ink, other);
          break;
        case 3: {
          Path heart = motifs::heart_path(at, s * 0.7f);
          p.fill(heart.transformed(Affine::rotate_about(rng.range(-0.6f, 0.6f), at)), ink);
          break;
        }
        case 4:
          motifs::sparkle(p, at, s * 0.4f, ink);
          break;
        case 5: {
          Path flame = motifs::flame_path({at.x, at.y + s * 0.4f}, s * 0.5f, s * 0.8f,
                                          rng.range(-0.3f, 0.3f));
          p.fill(flame, ink);
          break;
        }
        case 6: {
          // A sprig: two leaves on a stem.
          leaf(p, {at.x - s * 0.22f, at.y}, s * 0.55f, turn + 0.5f, ink);
          leaf(p, {at.x + s * 0.22f, at.y}, s * 0.55f, turn - 0.5f, other);
          break;
        }
        default: {
          Path star;
          star.add_star(at, 5, s * 0.42f, s * 0.18f, turn);
          p.fill(star, ink);
          break;
        }
      }
    }
  }
}

void coffee_hills(Painter& p, float width, float top, float bottom, Rng& rng, Rgba near, Rgba far,
                  Rgba cherry) {
  const int bands = 4;
  // Far to near: every hill is filled down to bottom, so later ones cover the lower part of
  // earlier ones. With a height of 1000 the crests sit at 100, 320, 540 and 760, swinging 60
  // either way.
  for (int b = 0; b < bands; ++b) {
    const float t = static_cast<float>(b) / (bands - 1);
    const float crest = top + (bottom - top) * (0.1f + 0.22f * static_cast<float>(b));
    const Rgba tone = mix(far, near, t);
    const float phase = rng.range(0, 2 * kPi);
    const float amp = (bottom - top) * 0.06f;
    Path hill;
    hill.move_to({0, bottom});
    for (int i = 0; i <= 24; ++i) {
      const float x = width * static_cast<float>(i) / 24.0f;
      hill.line_to({x, crest + amp * std::sin(phase + x / width * 5.0f + static_cast<float>(b))});
    }
    hill.line_to({width, bottom});
    // Light sweeps across each hill, a different way on each, so no two stretches match.
    const bool fromLeft = (b % 2) == 0;
    p.fill(hill.close(), Paint::linear({fromLeft ? 0.0f : width, 0}, {fromLeft ? width : 0.0f, 0},
                                       {{0, tone.shade(0.45f)}, {1, tone.shade(-0.4f)}}));
    // Rows of shrubs along the crest, bigger on the nearer hills.
    const float shrub = 26.0f + 22.0f * t;
    for (float x = rng.range(0, shrub); x < width; x += shrub * rng.range(0.9f, 1.4f)) {
      // Must stay the same as the crest formula above, or the shrubs drift off the hill's edge.
      const float y = crest + amp * std::sin(phase + x / width * 5.0f + static_cast<float>(b));
      const Rgba leafInk = tone.shade(rng.range(0.15f, 0.35f));
      leaf(p, {x - shrub * 0.25f, y - shrub * 0.2f}, shrub * 0.7f, -0.6f, leafInk);
      leaf(p, {x + shrub * 0.25f, y - shrub * 0.3f}, shrub * 0.7f, 0.6f, leafInk.shade(-0.1f));
      if (rng.chance(0.6f)) {
        Path berry;
        berry.add_circle({x, y - shrub * 0.05f}, shrub * 0.12f);
        p.fill(berry, cherry);
      }
    }
  }
  // The plantation's rows run off towards a point on the horizon, in alternating greens.
  {
    // The point lies at 45% of the height but the clip starts at 62%, so the rows are cut off
    // before they meet.
    const Vec2 vanish{width * rng.range(0.3f, 0.7f), top + (bottom - top) * 0.45f};
    p.save();
    Path field;
    field.add_rect(0, top + (bottom - top) * 0.62f, width, (bottom - top) * 0.38f);
    p.clip(field);
    // The stripes run far beyond the width because they narrow upwards: 14 * 0.16 = 2.24 widths at
    // the bottom shrink to about 0.69 at the clip's top. Between them the hills show through.
    for (int k = -14; k <= 14; ++k) {
      const float x0 = vanish.x + static_cast<float>(k) * width * 0.16f;
      const float x1 = x0 + width * 0.08f;
      Path row;
      row.add_polygon({vanish, {x0 * 1.0f, bottom}, {x1, bottom}});
      p.fill(row, (k % 2) ? near.shade(-0.25f) : far.shade(0.1f));
    }
    p.restore();
  }
}

}  // namespace asset_gen::art
