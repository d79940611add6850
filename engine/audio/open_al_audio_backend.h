#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// Plays voices through OpenAL Soft, on the default output device or on a loopback device that
// mixes only when asked (for tests that inspect the mixed samples).
class OpenAlAudioBackend final : public AudioBackend {
 public:
  // nullptr when no device (or no loopback support) is available; the reason is logged by the
  // caller, which knows whether silence is expected.
  static std::unique_ptr<OpenAlAudioBackend> open_device();
  static std::unique_ptr<OpenAlAudioBackend> open_loopback(int sample_rate);

  ~OpenAlAudioBackend() override;
  OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
  OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

  std::string_view name() const override { return loopback_ ? "openal-loopback" : "openal"; }
  bool is_silent() const override { return false; }
  int create_voice() override;
  void destroy_voice(int voice) override;
  void start(int voice, const std::shared_ptr<const AudioClip>& clip, double offset_seconds,
             bool loop) override;
  void stop(int voice) override;
  void set_gain(int voice, float gain) override;
  void set_pitch(int voice, float pitch) override;
  void set_loop(int voice, bool loop) override;
  void update() override;
  bool render(std::span<float> stereo) override;

 private:
  struct Device;
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    unsigned id;
  };

  OpenAlAudioBackend(std::unique_ptr<Device> device, bool loopback);
  unsigned buffer_for(const std::shared_ptr<const AudioClip>& clip);
  unsigned source(int voice) const;

  std::unique_ptr<Device> device_;
  bool loopback_;
  std::vector<unsigned> sources_;  // by voice id; 0 once destroyed
  std::vector<int> free_voices_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace engine
