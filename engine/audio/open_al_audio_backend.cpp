/*
 * Makes voices audible through OpenAL, on the default device or on a loopback device that mixes
 * into memory. A voice id is an index into sources_, whose slot holds an OpenAL source name, or 0
 * when empty. A clip is uploaded when first started, into a buffer kept under the clip's address
 * with a weak reference that shows when the clip is gone. Opening makes the context current, and
 * the later al calls depend on that.
 */
#include "engine/audio/open_al_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <limits>

#include "engine/log/log.h"

namespace engine {

// Owns the device and its context, so an opener that fails halfway just returns and the destructor
// undoes the steps that succeeded.
struct OpenAlAudioBackend::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;

  ~Device() {
    if (context != nullptr) {
      // OpenAL wants a context released before it is destroyed, and destroyed before its device is
      // closed.
      if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device != nullptr) alcCloseDevice(device);
  }
};

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::open_device() {
  auto device = std::make_unique<Device>();
  device->device = alcOpenDevice(nullptr);
  if (device->device == nullptr) return nullptr;
  device->context = alcCreateContext(device->device, nullptr);
  if (device->context == nullptr || alcMakeContextCurrent(device->context) != ALC_TRUE) {
    return nullptr;
  }
  return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(device), false));
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::open_loopback(int sample_rate) {
  // Loopback is an extension, so its functions are looked up at run time instead of being linked
  // against.
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (open == nullptr || render == nullptr) return nullptr;
  auto device = std::make_unique<Device>();
  device->device = open(nullptr);
  if (device->device == nullptr) return nullptr;
  // Pairs of key and value, ended by 0. Stereo float has to match what render() is handed, since
  // the mixer writes this format straight into the caller's span.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sample_rate,
                               0};
  device->context = alcCreateContext(device->device, attributes);
  if (device->context == nullptr || alcMakeContextCurrent(device->context) != ALC_TRUE) {
    return nullptr;
  }
  device->render = render;
  return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(device), true));
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Device> device, bool loopback)
    : device_(std::move(device)), loopback_(loopback) {}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  // Another back end may have made its own context current since; the deletions below act on
  // whichever one is current.
  alcMakeContextCurrent(device_->context);
  // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached.
  // The context itself goes after this body, with device_.
  for (unsigned id : sources_) {
    if (id != 0) {
      alSourceStop(id);
      alDeleteSources(1, &id);
    }
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
}

// Gives 0 for a negative, unknown or destroyed voice, so callers need only one test.
unsigned OpenAlAudioBackend::source(int voice) const {
  if (voice < 0 || static_cast<std::size_t>(voice) >= sources_.size()) return 0;
  return sources_[static_cast<std::size_t>(voice)];
}

int OpenAlAudioBackend::create_voice() {
  ALuint id = 0;
  // OpenAL keeps an error until it is read; clearing it here keeps an older one from being blamed
  // on the next call.
  alGetError();
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR || id == 0) {
    // Out of hardware voices: the source keeps its timeline and is simply not heard.
    log::warning("audio: no more OpenAL voices; a sound will be silent");
    // Later operations on this id find no source and do nothing.
    return -1;
  }
  // Sounds of this game are not positioned: keep them at the listener.
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
  if (!free_voices_.empty()) {
    // Refills an emptied slot: with voices 0, 1 and 2 and 1 destroyed, the next voice is 1 again
    // and sources_ does not grow.
    const int voice = free_voices_.back();
    free_voices_.pop_back();
    sources_[static_cast<std::size_t>(voice)] = id;
    return voice;
  }
  sources_.push_back(id);
  return static_cast<int>(sources_.size()) - 1;
}

void OpenAlAudioBackend::destroy_voice(int voice) {
  ALuint id = source(voice);
  if (id == 0) return;
  alSourceStop(id);
  alSourcei(id, AL_BUFFER, 0);
  alDeleteSources(1, &id);
  // The slot is emptied, not erased, because erasing would shift the ids of later voices.
  // Destroying the same voice again then returns early, so the id is not listed as free twice.
  sources_[static_cast<std::size_t>(voice)] = 0;
  free_voices_.push_back(voice);
}

unsigned OpenAlAudioBackend::buffer_for(const std::shared_ptr<const AudioClip>& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    if (!it->second.clip.expired()) return it->second.id;
    // A new clip at the address of a released one: the old buffer is no longer attached.
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
  }
  const auto bytes = clip->samples().size() * sizeof(std::int16_t);
  // ALsizei is a signed int, so a larger size would not survive the cast below.
  if (bytes > static_cast<std::size_t>(std::numeric_limits<ALsizei>::max())) return 0;
  ALuint id = 0;
  alGetError();
  alGenBuffers(1, &id);
  alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
               clip->samples().data(), static_cast<ALsizei>(bytes), clip->sample_rate());
  if (alGetError() != AL_NO_ERROR) {
    log::error("audio: clip '" + clip->name() + "' could not be handed to OpenAL");
    alDeleteBuffers(1, &id);
    return 0;
  }
  // Only the weak reference is kept, so a buffer does not hold its clip in memory.
  buffers_.emplace(clip.get(), Buffer{clip, id});
  return id;
}

void OpenAlAudioBackend::start(int voice, const std::shared_ptr<const AudioClip>& clip,
                               double offset_seconds, bool loop) {
  const ALuint id = source(voice);
  if (id == 0 || !clip) return;
  const ALuint buffer = buffer_for(clip);
  if (buffer == 0) return;
  // OpenAL changes the buffer only on a source that is not playing, so the stop must come before
  // the attach. It also makes a repeated start begin anew.
  alSourceStop(id);
  alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // Set after the buffer is attached, which it refers to, and before playing, so no sound from the
  // clip's beginning slips out.
  if (offset_seconds > 0) alSourcef(id, AL_SEC_OFFSET, static_cast<float>(offset_seconds));
  alSourcePlay(id);
}

void OpenAlAudioBackend::stop(int voice) {
  const ALuint id = source(voice);
  if (id == 0) return;
  alSourceStop(id);
  // Detached so that a released clip's buffer can be deleted.
  alSourcei(id, AL_BUFFER, 0);
}

void OpenAlAudioBackend::set_gain(int voice, float gain) {
  // A source name of 0 fails the test, so a missing voice is passed over without raising an OpenAL
  // error.
  if (const ALuint id = source(voice)) alSourcef(id, AL_GAIN, gain);
}

void OpenAlAudioBackend::set_pitch(int voice, float pitch) {
  if (const ALuint id = source(voice)) alSourcef(id, AL_PITCH, pitch);
}

void OpenAlAudioBackend::set_loop(int voice, bool loop) {
  if (const ALuint id = source(voice)) alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::update() {
  // Clips nobody holds any more are no longer attached to a voice (stopped voices detach), so
  // their buffers can go.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    // Erasing hands back the next entry, so the iterator moves on by itself only when the buffer
    // is kept.
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

bool OpenAlAudioBackend::render(std::span<float> stereo) {
  if (!loopback_ || device_->render == nullptr) return false;
  // The count is in frames, not floats: a span of 960 floats asks for 480 stereo frames. An odd
  // last float is left untouched.
  device_->render(device_->device, stereo.data(), static_cast<ALCsizei>(stereo.size() / 2));
  return true;
}

}  // namespace engine
