/*
 * Holds a group's own gain and derives the heard gain from the parent chain.
 */
#include "engine/audio/audio_mixer_group.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, AudioMixerGroup* parent)
    : name_(std::move(name)), parent_(parent) {}

void AudioMixerGroup::set_volume(float volume) {
  // NaN needs its own test because clamp would let it through.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// A group at 0.5 under one at 0.8 under a Master of 1.0 gives 0.4.
float AudioMixerGroup::effective_volume() const {
  float v = volume_;
  for (const AudioMixerGroup* g = parent_; g != nullptr; g = g->parent()) v *= g->volume();
  return v;
}

}  // namespace engine
