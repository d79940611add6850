/*
 * Samples the tracks of a clip at a given time. The three public samplers share one template,
 * which finds the surrounding keys and blends them through the mix overload for the value type. An
 * empty track yields no value, so a caller can leave that property alone.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

namespace engine {

namespace {

Vec3 mix(Vec3 a, Vec3 b, float t) {
  return lerp(a, b, t);
}
Color mix(const Color& a, const Color& b, float t) {
  return lerp(a, b, t);
}
float mix(float a, float b, float t) {
  return a + (b - a) * t;
}

template <class T>
std::optional<T> at(const std::vector<AnimationClip::Key<T>>& keys, float t) {
  // Keys must be in ascending time order, since the scan stops at the first key not earlier than
  // t.
  if (keys.empty()) return std::nullopt;
  if (t <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const auto& a = keys[i - 1];
      const auto& b = keys[i];
      const float span = b.time - a.time;
      // With 1 at 0.2 and 3 at 0.6, t = 0.3 is a quarter of the way and gives 1.5. Two keys at one
      // time make a jump: the first holds at that moment, the second right after.
      return mix(a.value, b.value, span > 0 ? (t - a.time) / span : 1.0f);
    }
  }
  return keys.back().value;
}

template <class T>
float last(const std::vector<AnimationClip::Key<T>>& keys) {
  return keys.empty() ? 0.0f : keys.back().time;
}

}  // namespace

float AnimationClip::duration() const {
  // An empty track counts as 0, so a clip without keys lasts no time.
  return std::max({last(scale), last(color), last(glow)});
}
std::optional<Vec3> AnimationClip::scale_at(float t) const {
  return at(scale, t);
}
std::optional<Color> AnimationClip::color_at(float t) const {
  return at(color, t);
}
std::optional<float> AnimationClip::glow_at(float t) const {
  return at(glow, t);
}

}  // namespace engine
