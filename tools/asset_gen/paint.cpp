/*
 * Evaluates solid and gradient colours at a point. The factories store geometry and stops,
 * transformed() and faded() return altered copies, and sample() turns a position into a gradient
 * parameter that at_t() looks up among the stops. Stops must be in ascending order of `at`,
 * because the lookup takes the first one not below t.
 */
#include "tools/asset_gen/paint.h"

#include <algorithm>
#include <cmath>

namespace asset_gen {

Paint::Paint(Rgba color) : color_(color) {}

Paint Paint::linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
  Paint p;
  p.kind_ = Kind::Linear;
  p.p0_ = from;
  p.p1_ = to;
  p.stops_ = std::move(stops);
  // Without stops the paint falls back to the default solid black, so at_t() is not reached with
  // an empty list.
  if (p.stops_.empty()) p.kind_ = Kind::Solid;
  return p;
}

Paint Paint::radial(Vec2 centre, float radius, std::vector<Stop> stops) {
  Paint p;
  p.kind_ = Kind::Radial;
  p.p0_ = centre;
  p.radius_ = std::max(radius, 1e-3f);
  p.stops_ = std::move(stops);
  if (p.stops_.empty()) p.kind_ = Kind::Solid;
  return p;
}

Paint Paint::transformed(const Affine& t) const {
  Paint p = *this;
  p.p0_ = t.apply(p0_);
  p.p1_ = t.apply(p1_);
  // One mean scale keeps the gradient circular even under uneven scaling.
  p.radius_ = radius_ * t.mean_scale();
  return p;
}

Paint Paint::faded(float opacity) const {
  Paint p = *this;
  p.color_.a *= opacity;
  for (Stop& s : p.stops_) s.color.a *= opacity;
  return p;
}

Rgba Paint::at_t(float t) const {
  if (t <= stops_.front().at) return stops_.front().color;
  for (size_t i = 1; i < stops_.size(); ++i) {
    if (t <= stops_[i].at) {
      const float span = stops_[i].at - stops_[i - 1].at;
      // Stops at 0.2 and 0.6 with t = 0.3 give u = 0.25.
      const float u = span > 0 ? (t - stops_[i - 1].at) / span : 1.0f;
      return mix(stops_[i - 1].color, stops_[i].color, u);
    }
  }
  return stops_.back().color;
}

void Paint::sample(float x, float y, float out[4]) const {
  Rgba c = color_;
  if (kind_ == Kind::Linear) {
    const Vec2 d = p1_ - p0_;
    const float len2 = dot(d, d);
    // Projects the point on the gradient axis: 0 at p0_, 1 at p1_.
    const float t = len2 > 0 ? dot(Vec2{x, y} - p0_, d) / len2 : 0.0f;
    c = at_t(t);
  } else if (kind_ == Kind::Radial) {
    c = at_t((Vec2{x, y} - p0_).length() / radius_);
  }
  out[0] = c.r * c.a;
  out[1] = c.g * c.a;
  out[2] = c.b * c.a;
  out[3] = c.a;
}

}  // namespace asset_gen
