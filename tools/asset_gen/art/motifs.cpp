/*
 * Builds small vector drawings from proportions of a size argument, with y growing downwards. The
 * functions returning a Path only make a closed outline; the others paint through the Painter, and
 * cup, bean and pin get their heart, bean and pin shapes from those outline builders. Within a
 * painting function later fills cover earlier ones, so the order of the calls decides what hides
 * what. Clips and rotations sit between save and restore, which keeps them from affecting whatever
 * the caller draws next.
 */
#include "tools/asset_gen/art/motifs.h"

#include <cmath>

#include "tools/asset_gen/art/palette.h"
#include "tools/asset_gen/rng.h"

namespace asset_gen::motifs {

// Coordinates are written for a heart about 100 units wide and scaled by k, so s = 200 gives k = 2
// and puts the lower tip 76 below c and the top notch 48 above it. The right half mirrors the
// left, so change the curves in pairs.
Path heart_path(Vec2 c, float s) {
  Path h;
  const float k = s / 100.0f;
  h.move_to({c.x, c.y + 38 * k});
  h.cubic_to({c.x - 20 * k, c.y + 22 * k}, {c.x - 52 * k, c.y + 2 * k},
             {c.x - 50 * k, c.y - 20 * k});
  h.cubic_to({c.x - 48 * k, c.y - 44 * k}, {c.x - 14 * k, c.y - 50 * k}, {c.x, c.y - 24 * k});
  h.cubic_to({c.x + 14 * k, c.y - 50 * k}, {c.x + 48 * k, c.y - 44 * k},
             {c.x + 50 * k, c.y - 20 * k});
  h.cubic_to({c.x + 52 * k, c.y + 2 * k}, {c.x + 20 * k, c.y + 22 * k}, {c.x, c.y + 38 * k});
  return h.close();
}

Path bean_path(Vec2 c, float s, float angle) {
  Path b;
  b.add_ellipse({0, 0}, s * 0.36f, s * 0.5f);
  // The ellipse is built at the origin so that it turns about its own centre; translating first
  // would swing it around the canvas origin instead.
  return b.transformed(Affine::rotate(angle).then(Affine::translate(c.x, c.y)));
}

Path pin_path(Vec2 tip, float s) {
  // A teardrop: a circle whose lower half narrows to the tip.
  const float r = s * 0.32f;
  // The head's centre is 0.62s above the tip and its radius is 0.32s, so the whole shape is 0.94s
  // tall. pin() repeats the 0.62 to place its dot, so the two must change together.
  const Vec2 c{tip.x, tip.y - s * 0.62f};
  Path p;
  p.move_to(tip);
  p.cubic_to({tip.x - r * 0.35f, tip.y - s * 0.18f}, {c.x - r, c.y + r * 0.75f}, {c.x - r, c.y});
  // Angles from pi to 2 pi pass over the top because y points down. The arc starts where the first
  // curve ended, at the left of the circle.
  p.arc_to(c, r, kPi, 2 * kPi);
  p.cubic_to({c.x + r, c.y + r * 0.75f}, {tip.x + r * 0.35f, tip.y - s * 0.18f}, tip);
  return p.close();
}

Path flame_path(Vec2 base, float w, float h, float lean) {
  Path f;
  // Lean moves only the tip, as a fraction of the width: w = 110 with lean 0.24 shifts it about 26
  // to the right while the foot stays put.
  const Vec2 top{base.x + lean * w, base.y - h};
  f.move_to({base.x - w * 0.5f, base.y});
  f.cubic_to({base.x - w * 0.7f, base.y - h * 0.45f}, {top.x - w * 0.1f, top.y + h * 0.35f}, top);
  f.cubic_to({top.x + w * 0.35f, top.y + h * 0.4f}, {base.x + w * 0.75f, base.y - h * 0.4f},
             {base.x + w * 0.5f, base.y});
  // The control point is 0.3w below the base, which makes the rounded foot sag 0.15w under base.y.
  f.quad_to({base.x, base.y + w * 0.3f}, {base.x - w * 0.5f, base.y});
  return f.close();
}

void night_sky(Painter& p, float w, float h) {
  Path all;
  all.add_rect(0, 0, w, h);
  p.fill(all, Paint::linear({0, 0}, {0, h}, {{0, palette::kNightTop}, {1, palette::kNightBottom}}));
}

void stars(Painter& p, float w, float h, int count, unsigned seed) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    // Braced initialisers are evaluated left to right, so x takes its random number before y.
    const Vec2 c{rng.range(0, w), rng.range(0, h)};
    const float r = rng.range(1.2f, 3.6f) * (rng.chance(0.1f) ? 2.0f : 1.0f);
    Path s;
    // The base radius stops at 3.6, so only doubled stars can pass 4. A base of 2.5 becomes 5 and
    // turns into a four-pointed star reaching 11; a base of 1.5 becomes 3 and stays a dot.
    if (r > 4.0f)
      s.add_star(c, 4, r * 2.2f, r * 0.5f);
    else
      s.add_circle(c, r);
    p.fill(s, palette::kWhite.with_alpha(rng.range(0.35f, 0.9f)));
  }
}

void moon(Painter& p, Vec2 c, float r) {
  Path halo;
  halo.add_circle(c, r * 2.2f);
  p.fill(halo, Paint::radial(c, r * 2.2f,
                             {{0, palette::kSurface.with_alpha(0.25f)},
                              {1, palette::kSurface.with_alpha(0)}}));
  Path disc;
  disc.add_circle(c, r);
  Path bite;
  // The bite's centre is about 0.49r from the disc's, so its 0.85r radius reaches past the upper
  // right edge and leaves a crescent about 0.64r thick at the lower left.
  bite.add_circle({c.x + r * 0.45f, c.y - r * 0.2f}, r * 0.85f);
  p.fill_cutout(disc, bite, palette::kSurface);
}

// Only the rim is s wide: the saucer reaches 0.72s to either side and the handle slightly further
// on the right, so leave room around the cup.
void cup(Painter& p, Vec2 c, float s, const CupStyle& st) {
  const float top = c.y, bottom = c.y + s * 0.78f;
  const float half_top = s * 0.5f, half_bottom = s * 0.36f;
  Path body;
  body.move_to({c.x - half_top, top});
  body.line_to({c.x + half_top, top});
  body.cubic_to({c.x + half_top, top + s * 0.45f}, {c.x + half_bottom + s * 0.06f, bottom},
                {c.x + half_bottom - s * 0.1f, bottom});
  body.line_to({c.x - half_bottom + s * 0.1f, bottom});
  body.cubic_to({c.x - half_bottom - s * 0.06f, bottom}, {c.x - half_top, top + s * 0.45f},
                {c.x - half_top, top});
  body.close();
  if (st.saucer) {
    Path saucer;
    saucer.add_ellipse({c.x, bottom + s * 0.02f}, s * 0.72f, s * 0.13f);
    p.shadow(saucer, palette::kEspresso.with_alpha(0.35f), s * 0.05f, {0, s * 0.05f});
    p.fill(saucer, st.body.shade(-0.12f));
    Path lip;
    lip.add_ellipse({c.x, bottom - s * 0.005f}, s * 0.5f, s * 0.075f);
    p.fill(lip, st.body.shade(-0.25f));
  }
  Path handle;
  handle.add_ellipse({c.x + half_top * 0.98f, top + s * 0.3f}, s * 0.2f, s * 0.17f);
  // Stroked before the body is filled, so the body hides the inner part of the ring and the rest
  // reads as a handle.
  p.stroke(handle, s * 0.075f, st.body.shade(-0.08f));
  p.fill(body, Paint::linear({c.x - half_top, 0}, {c.x + half_top, 0},
                             {{0, st.body}, {0.7f, st.body}, {1, st.body.shade(-0.14f)}}));
  p.save();
  // The band is a plain rectangle 2s wide; the clip trims it to the cup's curved sides.
  p.clip(body);
  Path band;
  band.add_rect(c.x - s, top + s * 0.22f, 2 * s, s * 0.2f);
  p.fill(band, st.band);
  // The band spans 0.22s to 0.42s below the rim, and the heart is centred on it at 0.32s with its
  // tip near 0.40s, so it stays inside.
  if (st.heart) p.fill(heart_path({c.x, top + s * 0.32f}, s * 0.2f), st.body);
  p.restore();
  Path rim;
  rim.add_ellipse({c.x, top}, half_top, s * 0.1f);
  p.fill(rim, st.body.shade(-0.1f));
  Path coffee;
  // At 0.44s against the rim's 0.5s half-width, the coffee leaves a ring of rim showing.
  coffee.add_ellipse({c.x, top + s * 0.012f}, half_top * 0.88f, s * 0.075f);
  p.fill(coffee, Paint::radial({c.x - s * 0.1f, top}, half_top,
                               {{0, st.coffee.shade(0.18f)}, {1, st.coffee}}));
}

void steam(Painter& p, Vec2 base, float s, float phase, Rgba color) {
  for (int i = 0; i < 3; ++i) {
    const float x = base.x + (static_cast<float>(i) - 1.0f) * s * 0.28f;
    // The wisps run a third of a cycle apart: phase 0.5 gives about 0.5, 0.83 and 0.16, the last
    // one wrapped by fmod.
    const float local = std::fmod(phase + static_cast<float>(i) * 0.33f, 1.0f);
    const float rise = local * s * 0.25f;
    const float alpha = 0.9f * std::sin(kPi * (0.15f + 0.85f * (1.0f - local)));
    Path w;
    const float y0 = base.y - rise, y1 = y0 - s * 0.75f;
    const float sway = s * 0.1f * (i == 1 ? -1.0f : 1.0f);
    w.move_to({x, y0});
    w.cubic_to({x + sway, y0 - s * 0.2f}, {x - sway, y0 - s * 0.45f}, {x, (y0 + y1) * 0.5f});
    w.cubic_to({x + sway, y0 - s * 0.55f}, {x - sway * 0.5f, y1 + s * 0.1f}, {x, y1});
    // When local is 0 the sine is taken at pi, where rounding can fall just below zero; max keeps
    // the opacity from going negative.
    p.stroke(w, s * 0.07f, color.with_alpha(color.a * std::max(0.0f, alpha)));
  }
}

void bean(Painter& p, Vec2 c, float s, float angle, Rgba color) {
  // The highlight is placed from c without the rotation, so the light stays at the upper left
  // whatever the angle.
  p.fill(bean_path(c, s, angle), Paint::radial({c.x - s * 0.15f, c.y - s * 0.2f}, s * 0.6f,
                                               {{0, color.shade(0.18f)}, {1, color.shade(-0.1f)}}));
  Path crease;
  crease.move_to({0, -s * 0.4f});
  crease.cubic_to({s * 0.12f, -s * 0.15f}, {-s * 0.12f, s * 0.15f}, {0, s * 0.4f});
  // Uses the same rotate-then-translate as bean_path; if the two differ, the crease no longer
  // lines up with the bean.
  p.stroke(crease.transformed(Affine::rotate(angle).then(Affine::translate(c.x, c.y))), s * 0.07f,
           color.shade(-0.45f));
}

void pot(Painter& p, Vec2 c, float s, Rgba body, Rgba accent) {
  // A round-bellied pot with a spout to the left, a handle to the right and a knob on the lid.
  Path belly;
  belly.add_ellipse({c.x, c.y + s * 0.1f}, s * 0.42f, s * 0.36f);
  Path base;
  // The foot ends 0.46s below c, level with the belly's lowest point, and gives the round pot a
  // flat bottom.
  base.add_rounded_rect(c.x - s * 0.3f, c.y + s * 0.3f, s * 0.6f, s * 0.16f, s * 0.06f);
  Path spout;
  spout.move_to({c.x - s * 0.3f, c.y + s * 0.05f});
  spout.quad_to({c.x - s * 0.52f, c.y - s * 0.02f}, {c.x - s * 0.66f, c.y - s * 0.2f});
  spout.line_to({c.x - s * 0.58f, c.y - s * 0.24f});
  spout.quad_to({c.x - s * 0.46f, c.y - s * 0.12f}, {c.x - s * 0.28f, c.y - s * 0.1f});
  spout.close();
  Path handle;
  handle.add_ellipse({c.x + s * 0.44f, c.y + s * 0.06f}, s * 0.16f, s * 0.2f);
  p.shadow(belly, palette::kEspresso.with_alpha(0.3f), s * 0.06f, {0, s * 0.06f});
  p.stroke(handle, s * 0.08f, body.shade(-0.2f));
  p.fill(spout, body.shade(-0.08f));
  p.fill(base, body.shade(-0.2f));
  // Painted after the handle, spout and foot because their inner ends lie within the belly, which
  // covers the joins.
  p.fill(belly, Paint::radial({c.x - s * 0.15f, c.y - s * 0.05f}, s * 0.55f,
                              {{0, body.shade(0.2f)}, {1, body.shade(-0.12f)}}));
  Path lid;
  lid.add_ellipse({c.x, c.y - s * 0.22f}, s * 0.26f, s * 0.08f);
  p.fill(lid, body.shade(-0.15f));
  Path knob;
  knob.add_circle({c.x, c.y - s * 0.31f}, s * 0.06f);
  p.fill(knob, accent);
  p.save();
  p.clip(belly);
  Path stripe;
  stripe.add_rect(c.x - s, c.y + s * 0.08f, 2 * s, s * 0.1f);
  p.fill(stripe, accent);
  p.restore();
}

void pin(Painter& p, Vec2 tip, float s, Rgba body, Rgba dot) {
  const Path shape = pin_path(tip, s);
  p.shadow(shape, Rgba{0, 0, 0, 0.35f}, s * 0.06f, {0, s * 0.04f});
  p.fill(shape, Paint::linear({tip.x - s * 0.3f, 0}, {tip.x + s * 0.3f, 0},
                              {{0, body.shade(0.12f)}, {1, body.shade(-0.12f)}}));
  Path hole;
  hole.add_circle({tip.x, tip.y - s * 0.62f}, s * 0.13f);
  p.fill(hole, dot);
}

void sun(Painter& p, Vec2 c, float r, float spin, Rgba color) {
  Path rays;
  for (int i = 0; i < 12; ++i) {
    // Twelve equal steps mean that adding pi / 6 to spin gives the same picture, enough for a
    // seamless loop.
    const float a = spin + 2 * kPi * static_cast<float>(i) / 12.0f;
    const Vec2 d{std::cos(a), std::sin(a)};
    const Vec2 n = d.perp() * (r * 0.12f);
    rays.add_polygon({c + d * (r * 1.2f) + n, c + d * (r * 1.6f), c + d * (r * 1.2f) - n});
  }
  p.fill(rays, color);
  Path disc;
  disc.add_circle(c, r);
  p.fill(disc, Paint::radial({c.x - r * 0.3f, c.y - r * 0.3f}, r * 1.3f,
                             {{0, color.shade(0.35f)}, {1, color}}));
}

void mini_poster(Painter& p, Vec2 c, float s, int number, Rgba tone, float angle) {
  p.save();
  // Rotating about c lets everything below use upright coordinates and still tilt as one sheet.
  p.rotate(angle, c);
  const float w = s * 0.7f, h = s;
  Path sheet;
  sheet.add_rounded_rect(c.x - w / 2, c.y - h / 2, w, h, s * 0.04f);
  p.shadow(sheet, Rgba{0, 0, 0, 0.35f}, s * 0.05f, {0, s * 0.03f});
  p.fill(sheet, palette::kSurface);
  Path art;
  art.add_rounded_rect(c.x - w / 2 + s * 0.05f, c.y - h / 2 + s * 0.05f, w - s * 0.1f, h * 0.62f,
                       s * 0.03f);
  p.fill(art, Paint::linear({0, c.y - h / 2}, {0, c.y + h * 0.1f},
                            {{0, tone.shade(0.15f)}, {1, tone.shade(-0.2f)}}));
  p.text(std::to_string(number), {c.x, c.y - h * 0.19f}, s * 0.5f, palette::kWhite);
  Path lines;
  lines.add_rounded_rect(c.x - w * 0.36f, c.y + h * 0.24f, w * 0.72f, h * 0.05f, h * 0.025f);
  lines.add_rounded_rect(c.x - w * 0.36f, c.y + h * 0.34f, w * 0.48f, h * 0.05f, h * 0.025f);
  p.fill(lines, palette::kInk.with_alpha(0.55f));
  p.restore();
}

void route(Painter& p, const std::vector<Vec2>& pts, float width, Rgba color, float phase) {
  // front() on an empty vector is undefined, and a single point has no segment to draw.
  if (pts.size() < 2) return;
  Path curve;
  curve.move_to(pts.front());
  for (size_t i = 1; i < pts.size(); ++i) {
    const Vec2 a = pts[i - 1], b = pts[i];
    const Vec2 mid = (a + b) * 0.5f;
    if (i == 1)
      curve.line_to(mid);
    else
      curve.quad_to(a, mid);
    if (i == pts.size() - 1) curve.line_to(b);
  }
  // Dash plus gap is 3.8 widths, so a phase step of 1 shifts the pattern by one full period and an
  // animation can loop.
  p.stroke(curve.dashed(width * 2.2f, width * 1.6f, phase * width * 3.8f), width, color);
}

void burst(Painter& p, Vec2 c, float inner, float outer, int rays, Rgba color) {
  Path b;
  // add_star takes the outer radius first, the reverse of this function's own parameters.
  b.add_star(c, rays, outer, inner);
  p.fill(b, color);
}

void sparkle(Painter& p, Vec2 c, float s, Rgba color) {
  Path sp;
  sp.move_to({c.x, c.y - s});
  // Using the centre as control point pulls the sides inwards: the middle of this one lies only
  // 0.25s right of and 0.25s above c, which leaves four thin points.
  sp.quad_to(c, {c.x + s, c.y});
  sp.quad_to(c, {c.x, c.y + s});
  sp.quad_to(c, {c.x - s, c.y});
  sp.quad_to(c, {c.x, c.y - s});
  p.fill(sp.close(), color);
}

}  // namespace asset_gen::motifs
