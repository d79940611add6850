#pragma once

#include <vector>

#include "tools/asset_gen/affine.h"
#include "tools/asset_gen/vec2.h"

namespace asset_gen {

// A set of polyline contours. Curves are flattened as they are added, so everything below
// (filling, stroking, dashing) only ever sees straight segments. Filling uses the non-zero
// rule: build holes with the opposite winding (`reversed` contours).
class Path {
 public:
  struct Contour {
    std::vector<Vec2> points;
    bool closed = false;
  };

  Path& move_to(Vec2 p);
  Path& line_to(Vec2 p);
  Path& quad_to(Vec2 control, Vec2 end);
  Path& cubic_to(Vec2 c1, Vec2 c2, Vec2 end);
  // An arc of the circle at `centre`, from angle a0 to a1 (radians, y down, so positive turns
  // clockwise on screen). Joins the current contour with a line when one is open.
  Path& arc_to(Vec2 centre, float radius, float a0, float a1);
  Path& close();

  Path& add_circle(Vec2 centre, float radius) { return add_ellipse(centre, radius, radius); }
  Path& add_ellipse(Vec2 centre, float rx, float ry);
  Path& add_rect(float x, float y, float w, float h);
  Path& add_rounded_rect(float x, float y, float w, float h, float radius);
  Path& add_polygon(const std::vector<Vec2>& points);
  // A regular star (points >= 2) or, with inner == outer, a regular polygon of 2*points sides.
  Path& add_star(Vec2 centre, int points, float outer, float inner, float rotation = 0.0f);
  Path& add_path(const Path& other);

  // The same contours in the opposite direction: a hole when added to a filled shape.
  Path reversed() const;
  Path transformed(const Affine& t) const;
  // Open polylines of the dash pattern along every contour.
  Path dashed(float on, float off, float phase = 0.0f) const;
  // The outline of a round-capped, round-joined stroke of this path, as a fillable path.
  Path stroked(float width) const;

  const std::vector<Contour>& contours() const { return contours_; }
  bool empty() const { return contours_.empty(); }

 private:
  Contour& current();
  std::vector<Contour> contours_;
};

// Segments needed for a circle of this radius to stay within a tenth of a pixel.
int circle_segments(float radius);

}  // namespace asset_gen
