#pragma once

#include "engine/audio/audio_backend.h"

namespace engine {

// Used where no audio device opens (CI, servers) and in tests: voices exist but make no sound,
// while the system's timeline still lets sources "play" for their clip's length.
class SilentAudioBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "silent"; }
  bool is_silent() const override { return true; }
  int create_voice() override { return next_voice_++; }
  void destroy_voice(int) override {}
  void start(int, const std::shared_ptr<const AudioClip>&, double, bool) override {}
  void stop(int) override {}
  void set_gain(int, float) override {}
  void set_pitch(int, float) override {}
  void set_loop(int, bool) override {}

 private:
  int next_voice_ = 0;
};

}  // namespace engine
