#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vec3.h"

namespace engine {

// A short authored clip: key frames of the object's scale (a factor on the scale it had when
// the clip started), the tint of its flat pieces and their glow. Values between keys are
// interpolated linearly; before the first key the first value holds, after the last the last.
struct AnimationClip {
  template <class T>
  struct Key {
    float time;
    T value;
  };

  std::string name;
  std::vector<Key<Vec3>> scale;
  std::vector<Key<Color>> color;
  std::vector<Key<float>> glow;

  // The time of the last key of any track.
  float duration() const;
  std::optional<Vec3> scale_at(float t) const;
  std::optional<Color> color_at(float t) const;
  std::optional<float> glow_at(float t) const;
};

}  // namespace engine
