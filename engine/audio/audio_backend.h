#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

// What the audio system asks of an output: voices that play a clip from an offset with a gain
// and a pitch. Timing is decided by the system, not here, so every back end keeps the same
// timeline; a back end only makes it audible. Voice ids below 0 mean "no voice" and are
// accepted (and ignored) by every operation.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual std::string_view name() const = 0;
  virtual bool is_silent() const = 0;

  virtual int create_voice() = 0;
  virtual void destroy_voice(int voice) = 0;
  virtual void start(int voice, const std::shared_ptr<const AudioClip>& clip, double offset_seconds,
                     bool loop) = 0;
  virtual void stop(int voice) = 0;
  virtual void set_gain(int voice, float gain) = 0;
  virtual void set_pitch(int voice, float pitch) = 0;
  virtual void set_loop(int voice, bool loop) = 0;

  // Once per frame, after every voice has been brought up to date.
  virtual void update() {}
  // Loopback outputs only: mixes interleaved stereo float frames of what plays now.
  virtual bool render(std::span<float> /*stereo*/) { return false; }
};

}  // namespace engine
