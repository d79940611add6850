/*
 * Builds polyline contours and derives dashed and stroked versions of them. Curves become points
 * as they are added, with a density chosen from their size in path units, so scaling a path up
 * later also enlarges its facets. Closing is just a flag: dashed() and stroked() repeat the first
 * point themselves to get the last edge. stroked() emits many overlapping pieces of equal winding
 * and depends on non-zero filling to merge them.
 */
#include "tools/asset_gen/path.h"

#include <algorithm>
#include <cmath>

namespace asset_gen {

int circle_segments(float radius) {
  const float r = std::max(radius, 0.5f);
  // The gap between chord and circle is about r * pi^2 / (2 * n^2), so n grows with the square
  // root of r; 7.1 keeps it just under 0.1. Radius 25 gives 36 segments.
  return std::clamp(static_cast<int>(std::ceil(7.1f * std::sqrt(r))), 12, 720);
}

// Starts a new contour after a closed one, so drawing on after close() does not continue from the
// old start point.
Path::Contour& Path::current() {
  if (contours_.empty() || contours_.back().closed) contours_.push_back({});
  return contours_.back();
}

Path& Path::move_to(Vec2 p) {
  contours_.push_back({{p}, false});
  return *this;
}

Path& Path::line_to(Vec2 p) {
  current().points.push_back(p);
  return *this;
}

Path& Path::quad_to(Vec2 control, Vec2 end) {
  Contour& c = current();
  // With no current point the control point stands in as the start, but it is not added to the
  // contour.
  const Vec2 start = c.points.empty() ? control : c.points.back();
  const float len = (control - start).length() + (end - control).length();
  // The control polygon is at least as long as the curve, so steps average 3 units or less until
  // the cap: length 90 gives 30 pieces.
  const int n = std::clamp(static_cast<int>(len / 3.0f), 4, 200);
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    c.points.push_back(lerp(lerp(start, control, t), lerp(control, end, t), t));
  }
  return *this;
}

Path& Path::cubic_to(Vec2 c1, Vec2 c2, Vec2 end) {
  Contour& c = current();
  const Vec2 start = c.points.empty() ? c1 : c.points.back();
  const float len = (c1 - start).length() + (c2 - c1).length() + (end - c2).length();
  const int n = std::clamp(static_cast<int>(len / 3.0f), 6, 300);
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float u = 1.0f - t;
    c.points.push_back(start * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) +
                       end * (t * t * t));
  }
  return *this;
}

// Uses the arc's share of a full circle's segments: radius 25 over one radian needs 36 / 6.28,
// rounded up to 6. A negative sweep runs the other way.
Path& Path::arc_to(Vec2 centre, float radius, float a0, float a1) {
  Contour& c = current();
  const float sweep = a1 - a0;
  const int full = circle_segments(radius);
  const int n = std::max(2, static_cast<int>(std::ceil(full * std::fabs(sweep) / (2 * kPi))));
  // Starts at 0, unlike the curves, because the arc's first point need not be the contour's last
  // one.
  for (int i = 0; i <= n; ++i) {
    const float a = a0 + sweep * static_cast<float>(i) / static_cast<float>(n);
    c.points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return *this;
}

Path& Path::close() {
  if (!contours_.empty()) contours_.back().closed = true;
  return *this;
}

Path& Path::add_ellipse(Vec2 centre, float rx, float ry) {
  Contour c;
  c.closed = true;
  const int n = circle_segments(std::max(rx, ry));
  // An inscribed polygon is slightly smaller than its circle; pushing the vertices out keeps
  // the area (and so the apparent size) of the true circle.
  const float step = 2 * kPi / static_cast<float>(n);
  // An n-gon's area falls short of the circle's by sin(step) / step, so each radius grows by the
  // square root of the inverse. With 12 sides that is about 1.023.
  const float grow = std::sqrt(step / std::sin(step));
  rx *= grow;
  ry *= grow;
  c.points.reserve(n);
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    c.points.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
  }
  contours_.push_back(std::move(c));
  return *this;
}

Path& Path::add_rect(float x, float y, float w, float h) {
  return add_polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

Path& Path::add_rounded_rect(float x, float y, float w, float h, float radius) {
  // A 40 by 10 rectangle with radius 20 gets 5, which makes a pill shape.
  const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
  if (r <= 0.0f) return add_rect(x, y, w, h);
  // A fresh contour keeps the first arc from joining one left open. The straight sides come from
  // the lines between arcs.
  contours_.push_back({});
  arc_to({x + w - r, y + r}, r, -kPi / 2, 0);
  arc_to({x + w - r, y + h - r}, r, 0, kPi / 2);
  arc_to({x + r, y + h - r}, r, kPi / 2, kPi);
  arc_to({x + r, y + r}, r, kPi, 3 * kPi / 2);
  return close();
}

Path& Path::add_polygon(const std::vector<Vec2>& points) {
  contours_.push_back({points, true});
  return *this;
}

Path& Path::add_star(Vec2 centre, int points, float outer, float inner, float rotation) {
  std::vector<Vec2> pts;
  const int n = std::max(points, 2) * 2;
  for (int i = 0; i < n; ++i) {
    // The quarter turn back puts the first outer vertex at the top, as y points down. Five points
    // give ten vertices, 36 degrees apart.
    const float a = rotation - kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(n / 2);
    const float r = (i % 2 == 0) ? outer : inner;
    pts.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  return add_polygon(pts);
}

Path& Path::add_path(const Path& other) {
  contours_.insert(contours_.end(), other.contours_.begin(), other.contours_.end());
  return *this;
}

Path Path::reversed() const {
  Path out = *this;
  for (Contour& c : out.contours_) std::reverse(c.points.begin(), c.points.end());
  return out;
}

Path Path::transformed(const Affine& t) const {
  Path out = *this;
  for (Contour& c : out.contours_)
    for (Vec2& p : c.points) p = t.apply(p);
  return out;
}

// Walks each contour with `pos` as the place within the dash period. The pattern restarts per
// contour but carries on across corners, so a dash can bend. A non-positive length returns the
// path undashed.
Path Path::dashed(float on, float off, float phase) const {
  if (on <= 0.0f || off <= 0.0f) return *this;
  Path out;
  const float period = on + off;
  for (const Contour& c : contours_) {
    std::vector<Vec2> pts = c.points;
    if (c.closed && !pts.empty()) pts.push_back(pts.front());
    // The second fmod brings negative phases into range: -3 with period 10 becomes 7.
    float pos = std::fmod(std::fmod(phase, period) + period, period);
    bool drawing = false;
    for (size_t i = 1; i < pts.size(); ++i) {
      const Vec2 a = pts[i - 1];
      const float seg_len = (pts[i] - a).length();
      if (seg_len <= 0.0f) continue;
      const Vec2 dir = (pts[i] - a) * (1.0f / seg_len);
      float done = 0.0f;
      while (done < seg_len) {
        const bool in_on = pos < on;
        // Stops at whichever comes first, the end of the dash or gap or the end of the segment.
        // With 4 on and 2 off, a segment of 5 takes steps of 4 and 1, and the next one starts at
        // pos = 5.
        const float step = std::min(in_on ? on - pos : period - pos, seg_len - done);
        if (in_on) {
          if (!drawing) {
            out.move_to(a + dir * done);
            drawing = true;
          }
          out.line_to(a + dir * (done + step));
        }
        done += step;
        pos += step;
        // The tolerance absorbs rounding that would otherwise leave a sliver of gap before the
        // wrap.
        if (pos >= period - 1e-4f) pos = 0.0f;
        // Ends the current dash once its length is used up, so the next one begins with move_to().
        if (!in_on || pos >= on) drawing = drawing && in_on && pos < on;
      }
    }
  }
  return out;
}

namespace {

// Shoelace sum; only its sign matters here, as it tells the winding direction.
float signed_area(const std::vector<Vec2>& pts) {
  float s = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec2 p = pts[i];
    const Vec2 q = pts[(i + 1) % pts.size()];
    s += p.x * q.y - q.x * p.y;
  }
  return s * 0.5f;
}

// Every piece of a stroke gets the same winding so that overlaps add up instead of cancelling.
void add_positive(Path& out, std::vector<Vec2> pts) {
  if (signed_area(pts) < 0) std::reverse(pts.begin(), pts.end());
  out.add_polygon(pts);
}

}  // namespace

// Lays a rectangle along each segment and discs at ends and turns. A width of zero or less gives
// an empty path.
Path Path::stroked(float width) const {
  Path out;
  const float h = width * 0.5f;
  if (h <= 0.0f) return out;
  Path disc;
  disc.add_circle({0, 0}, h);
  std::vector<Vec2> disc_pts = disc.contours().front().points;
  const auto add_disc = [&](Vec2 at) {
    std::vector<Vec2> pts = disc_pts;
    for (Vec2& p : pts) p = p + at;
    add_positive(out, std::move(pts));
  };
  for (const Contour& c : contours_) {
    std::vector<Vec2> pts = c.points;
    if (c.closed && !pts.empty()) pts.push_back(pts.front());
    // A lone point becomes a dot.
    if (pts.size() == 1) add_disc(pts.front());
    Vec2 last_dir{};
    for (size_t i = 1; i < pts.size(); ++i) {
      const Vec2 a = pts[i - 1];
      const Vec2 b = pts[i];
      const Vec2 dir = (b - a).normalized();
      // Repeated points have no direction. Skipping them keeps last_dir, so the next join is
      // judged against the last real segment.
      if (dir.x == 0.0f && dir.y == 0.0f) continue;
      const Vec2 n = dir.perp() * h;
      add_positive(out, {a + n, b + n, b - n, a - n});
      // A join disc only where the direction really turns; smooth curves need none.
      const bool first = i == 1;
      // The limit is a turn of about a quarter of a degree. At the start of a contour the disc
      // serves as the round cap.
      if (first || dot(dir, last_dir) < 0.99999f) add_disc(a);
      last_dir = dir;
    }
    if (pts.size() > 1) add_disc(pts.back());
  }
  return out;
}

}  // namespace asset_gen
