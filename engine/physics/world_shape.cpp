#include "engine/physics/world_shape.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

std::array<Vec3, 3> axes(const WorldShape& box) {
  return {box.rotation.rotate({1, 0, 0}), box.rotation.rotate({0, 1, 0}),
          box.rotation.rotate({0, 0, 1})};
}

bool sphere_sphere(const WorldShape& a, const WorldShape& b) {
  const Vec3 d = a.centre - b.centre;
  const float r = a.radius + b.radius;
  return dot(d, d) <= r * r;
}

bool box_sphere(const WorldShape& box, const WorldShape& sphere) {
  // The sphere's centre in the box's frame, clamped onto the box: the nearest point.
  const std::array<Vec3, 3> ax = axes(box);
  const Vec3 d = sphere.centre - box.centre;
  const float h[3] = {box.half_size.x, box.half_size.y, box.half_size.z};
  float gap = 0;
  for (int i = 0; i < 3; ++i) {
    const float along = dot(d, ax[static_cast<std::size_t>(i)]);
    const float outside = std::fabs(along) - h[i];
    if (outside > 0) gap += outside * outside;
  }
  return gap <= sphere.radius * sphere.radius;
}

// Separating axes: the two boxes' face normals and the nine edge cross products.
bool box_box(const WorldShape& a, const WorldShape& b) {
  const std::array<Vec3, 3> aa = axes(a);
  const std::array<Vec3, 3> ba = axes(b);
  const float ah[3] = {a.half_size.x, a.half_size.y, a.half_size.z};
  const float bh[3] = {b.half_size.x, b.half_size.y, b.half_size.z};
  const Vec3 d = b.centre - a.centre;
  auto separated = [&](Vec3 axis) {
    const float len2 = dot(axis, axis);
    if (len2 < 1e-12f) return false;  // parallel edges: the face axes decide
    float ra = 0, rb = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      ra += ah[i] * std::fabs(dot(aa[i], axis));
      rb += bh[i] * std::fabs(dot(ba[i], axis));
    }
    // A small allowance so faces that exactly touch are not split by rounding.
    return std::fabs(dot(d, axis)) > ra + rb + 1e-6f * std::sqrt(len2);
  };
  for (std::size_t i = 0; i < 3; ++i)
    if (separated(aa[i]) || separated(ba[i])) return false;
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j)
      if (separated(cross(aa[i], ba[j]))) return false;
  return true;
}

}  // namespace

bool overlaps(const WorldShape& a, const WorldShape& b) {
  using K = WorldShape::Kind;
  if (a.kind == K::Sphere && b.kind == K::Sphere) return sphere_sphere(a, b);
  if (a.kind == K::Box && b.kind == K::Box) return box_box(a, b);
  return a.kind == K::Box ? box_sphere(a, b) : box_sphere(b, a);
}

}  // namespace engine
