#pragma once

#include <string>

namespace engine {

// One output of the mixer. A source sent to a group is heard at its own volume times the
// volumes of the group and of every group above it.
class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, AudioMixerGroup* parent);

  const std::string& name() const { return name_; }
  AudioMixerGroup* parent() const { return parent_; }
  // Linear gain, clamped to 0..1.
  float volume() const { return volume_; }
  void set_volume(float volume);
  float effective_volume() const;

 private:
  std::string name_;
  AudioMixerGroup* parent_;
  float volume_ = 1.0f;
};

}  // namespace engine
