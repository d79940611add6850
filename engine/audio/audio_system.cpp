/*
 * Picks an output and drives mixer, sources and back end from one frame step. Callers own the
 * sources while the system lists them by raw pointer, so each side tells the other when it goes: a
 * dying source has itself forgotten, and a dying system clears the pointers its sources hold.
 * Clips are cached by path for as long as the system lives.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <string>

#include "engine/audio/open_al_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/audio/sound_output_probe.h"
#include "engine/log/log.h"

namespace engine {
namespace {

AudioSystem* g_current = nullptr;
bool g_reported_no_device = false;

std::unique_ptr<AudioBackend> choose_backend(const AudioSystemConfig& config) {
  switch (config.backend) {
    case AudioBackendKind::Silent:
      return std::make_unique<SilentAudioBackend>();
    case AudioBackendKind::Loopback:
      if (auto loopback = OpenAlAudioBackend::open_loopback(config.loopback_sample_rate)) {
        return loopback;
      }
      log::error("audio: OpenAL loopback device unavailable; sound runs silent");
      return std::make_unique<SilentAudioBackend>();
    case AudioBackendKind::Automatic:
    case AudioBackendKind::Device:
      break;
  }
  // Machines without sound (CI, servers) are normal: say it once per run, in one line, and
  // leave OpenAL's probing (and ALSA's complaints) out when nothing could play anyway.
  const bool probe = config.backend == AudioBackendKind::Automatic;
  std::string why = "no output device could be opened";
  // Only Automatic may give up on the probe's word; Device goes straight to opening, so its error
  // reflects a real attempt.
  if (probe && !SoundOutputProbe::from_environment().any_output()) {
    why = "no sound card or sound server was found";
  } else if (auto device = OpenAlAudioBackend::open_device()) {
    return device;
  }
  if (!g_reported_no_device) {
    g_reported_no_device = true;
    const std::string text = "audio: " + why + "; the silent output is used";
    if (config.backend == AudioBackendKind::Device) {
      log::error(text);
    } else {
      log::info(text);
    }
  }
  return std::make_unique<SilentAudioBackend>();
}

}  // namespace

AudioSystem::AudioSystem(AudioSystemConfig config) : backend_(choose_backend(config)) {
  g_current = this;
}

AudioSystem::~AudioSystem() {
  // Sources may outlive the system (their owners go later); they turn inert.
  for (AudioSource* s : sources_) {
    // Done in the destructor body, while the back end and mixer members still exist.
    backend_->destroy_voice(s->voice_);
    s->system_ = nullptr;
    s->output_ = nullptr;  // the groups go with the mixer
  }
  sources_.clear();
  if (g_current == this) g_current = nullptr;
}

bool AudioSystem::exists() {
  return g_current != nullptr;
}

// Needs a living system; callers that cannot be sure ask exists() first.
AudioSystem& AudioSystem::current() {
  return *g_current;
}

std::unique_ptr<AudioSource> AudioSystem::create_source() {
  // The voice may be below 0 when the output has run out; the source then keeps time unheard. The
  // constructor is private, hence no make_unique.
  std::unique_ptr<AudioSource> source(new AudioSource(this, backend_->create_voice()));
  sources_.push_back(source.get());
  return source;
}

void AudioSystem::forget(AudioSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

std::shared_ptr<const AudioClip> AudioSystem::load_clip(const std::filesystem::path& file) {
  // Normalising is purely textual: "a/./b.wav" and "a/b.wav" share an entry, but a relative and an
  // absolute path to one file do not.
  auto key = file.lexically_normal();
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  std::shared_ptr<const AudioClip> clip = AudioClip::load(file);
  // The cache holds a strong reference, so a loaded clip stays in memory after its last source is
  // gone. Failures are not stored.
  if (clip) clips_.emplace(std::move(key), clip);
  return clip;
}

void AudioSystem::update(double dt) {
  // The mixer moves first so that sources send gains from this frame's fade, and the back end
  // follows once the voices are up to date.
  mixer_.update(dt);
  for (AudioSource* s : sources_) s->advance(dt);
  backend_->update();
}

bool AudioSystem::render(std::span<float> stereo) {
  return backend_->render(stereo);
}

}  // namespace engine
