#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system_config.h"

namespace engine {

// The game's audio: one back end, the mixer, and every live source. The app or the test
// harness creates exactly one and calls `update(dt)` once per frame; while it lives it is
// reachable as `AudioSystem::current()` (the newest one registers; a destructor clears the
// registration only when it is still its own).
class AudioSystem {
 public:
  explicit AudioSystem(AudioSystemConfig config = {});
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static bool exists();
  static AudioSystem& current();

  std::string_view backend_name() const { return backend_->name(); }
  bool is_silent() const { return backend_->is_silent(); }
  AudioMixer& mixer() { return mixer_; }

  std::unique_ptr<AudioSource> create_source();
  // Loads a clip once per path and hands out the same clip afterwards, so two requests for a
  // file compare equal. A failed load is retried on the next call (it may be fixed on disk).
  std::shared_ptr<const AudioClip> load_clip(const std::filesystem::path& file);

  // Moves mixer transitions and every source's timeline by `dt` seconds of game time.
  void update(double dt);

  // Loopback back end only: mixes what plays now into interleaved stereo floats.
  bool render(std::span<float> stereo);

  std::size_t live_sources() const { return sources_.size(); }

 private:
  friend class AudioSource;
  void forget(AudioSource* source);
  AudioBackend& backend() { return *backend_; }

  std::unique_ptr<AudioBackend> backend_;
  AudioMixer mixer_;
  std::vector<AudioSource*> sources_;
  std::map<std::filesystem::path, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace engine
