#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/quat.h"
#include "engine/core/tween.h"
#include "engine/core/vec2.h"
#include "engine/core/vec3.h"

namespace engine {

class GameTime;
class SceneObject;

// Advances every tween once per frame. A tween created during a frame takes its first step in
// the next frame, and finishes in the frame where its accumulated time reaches its duration.
class TweenRunner {
 public:
  TweenHandle add(double duration, std::function<void(float)> apply, TweenOptions options);
  void step(const GameTime& time);
  // Kills the tweens linked to an object that is going away.
  void kill_linked(const SceneObject* object);
  std::size_t active_count() const;

 private:
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

// Convenience tweens, each from the current value to `to`.
TweenHandle tween_float(float from, float to, double duration, std::function<void(float)> setter,
                        TweenOptions options = {});
TweenHandle tween_vec2(Vec2 from, Vec2 to, double duration, std::function<void(Vec2)> setter,
                       TweenOptions options = {});
TweenHandle tween_vec3(Vec3 from, Vec3 to, double duration, std::function<void(Vec3)> setter,
                       TweenOptions options = {});
TweenHandle tween_color(Color from, Color to, double duration, std::function<void(Color)> setter,
                        TweenOptions options = {});
TweenHandle tween_position(SceneObject& object, Vec3 to, double duration,
                           TweenOptions options = {});
TweenHandle tween_scale(SceneObject& object, Vec3 to, double duration, TweenOptions options = {});
TweenHandle tween_rotation(SceneObject& object, Quat to, double duration,
                           TweenOptions options = {});
// The same in world space: the object ends at `to` whatever its parents are.
TweenHandle tween_world_position(SceneObject& object, Vec3 to, double duration,
                                 TweenOptions options = {});
TweenHandle tween_world_rotation(SceneObject& object, Quat to, double duration,
                                 TweenOptions options = {});

}  // namespace engine
