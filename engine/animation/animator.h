#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/vec3.h"

namespace engine {

// Plays an authored clip when its named trigger is set. A trigger set during a frame starts its
// clip at the animator's next update; setting it again while the clip plays restarts it, and a
// trigger with no clip is dropped. Scale goes to this object, tint and glow to the flat pieces
// on it and under it (each on its own material copy).
class Animator : public Component {
 public:
  static int StringToHash(std::string_view name);

  void AddClip(std::string_view trigger, AnimationClip clip);
  void SetTrigger(int hash);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }

  bool is_playing() const { return playing_ != nullptr; }
  // Name of the clip playing or last played, empty before any.
  const std::string& current_clip() const { return current_; }
  int plays() const { return plays_; }

 protected:
  void on_update() override;

 private:
  void apply(float t);

  std::map<int, AnimationClip> clips_;
  int pending_ = 0;
  bool has_pending_ = false;
  const AnimationClip* playing_ = nullptr;
  std::string current_;
  float time_ = 0;
  Vec3 base_scale_{1, 1, 1};
  int plays_ = 0;
};

}  // namespace engine
