#pragma once

#include <vector>

#include "tools/asset_gen/affine.h"
#include "tools/asset_gen/rgba.h"
#include "tools/asset_gen/vec2.h"

namespace asset_gen {

// What a shape is filled with: one colour, or a linear or radial gradient through colour stops.
// Gradient geometry is given in the drawing's own coordinates and follows the painter's
// transform.
class Paint {
 public:
  struct Stop {
    float at;
    Rgba color;
  };
  enum class Kind { Solid, Linear, Radial };

  Paint(Rgba color = {0, 0, 0, 1});  // implicit on purpose: a colour is a paint
  static Paint linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
  static Paint radial(Vec2 centre, float radius, std::vector<Stop> stops);

  // The same paint seen through `t` (and with alpha scaled by `opacity`).
  Paint transformed(const Affine& t) const;
  Paint faded(float opacity) const;

  Kind kind() const { return kind_; }
  bool is_solid() const { return kind_ == Kind::Solid; }
  // Premultiplied colour at a device pixel centre.
  void sample(float x, float y, float out[4]) const;

 private:
  Rgba at_t(float t) const;

  Kind kind_ = Kind::Solid;
  Rgba color_;
  Vec2 p0_, p1_;
  float radius_ = 1.0f;
  std::vector<Stop> stops_;
};

}  // namespace asset_gen
