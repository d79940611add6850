#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"

namespace engine {

class AudioSystem;

// One playing voice: a clip with volume, pitch, looping and an output group. Made by
// `AudioSystem::create_source` and owned by the caller; its timeline moves with the system's
// `update(dt)`, so "is playing" follows game time identically on every back end.
class AudioSource {
 public:
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Changing the clip stops the source.
  void set_clip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // Clamped to 0..1.
  void set_volume(float volume);
  float volume() const { return volume_; }
  // Playback-speed factor, clamped to kMinPitch..kMaxPitch (a sound cannot run backwards).
  void set_pitch(float pitch);
  float pitch() const { return pitch_; }
  void set_loop(bool loop);
  bool loop() const { return loop_; }
  // nullptr sends the source straight to the master output.
  void set_output(AudioMixerGroup* group) { output_ = group; }
  AudioMixerGroup* output() const { return output_; }

  // Starts from the beginning (again, when already playing). Without a clip nothing plays.
  void play();
  // Starts after `seconds` of game time; the source counts as playing while it waits.
  void play_delayed(double seconds);
  void stop();
  bool is_playing() const { return state_ != State::Stopped; }
  // Position in the clip, in seconds at normal pitch.
  double time() const { return position_; }
  // Volume as heard: own volume times the output group chain.
  float effective_volume() const;

  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 16.0f;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Waiting, Playing };

  AudioSource(AudioSystem* system, int voice);
  void advance(double dt);
  void push_settings();
  void start_voice();

  AudioSystem* system_;  // cleared when the system goes first
  int voice_;
  std::shared_ptr<const AudioClip> clip_;
  AudioMixerGroup* output_ = nullptr;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  State state_ = State::Stopped;
  double wait_ = 0;
  double position_ = 0;
};

}  // namespace engine
