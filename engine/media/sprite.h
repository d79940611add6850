#pragma once

#include <memory>

#include "engine/media/texture.h"

namespace engine {

// A texture prepared for a user-interface image: the part of the texture to show (in pixels,
// origin at the lower-left), the pivot as a fraction of that part, and the scale to world units.
struct Sprite {
  struct Area {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Area&) const = default;
  };
  struct Point {
    float x = 0, y = 0;
    bool operator==(const Point&) const = default;
  };

  std::shared_ptr<const Texture> texture;
  Area rect;
  Point pivot;
  float pixels_per_unit = 100.0f;

  // The whole texture, pivot at the lower-left corner, 100 pixels per unit: how every picture
  // of the game becomes an image. A missing texture gives a sprite with an empty rect.
  static Sprite whole(std::shared_ptr<const Texture> texture);
};

}  // namespace engine
