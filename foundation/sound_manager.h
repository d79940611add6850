#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "foundation/sound_manager_struct.h"
#include "foundation/sound_property_scriptable.h"

namespace Tavrix {

// The single player of music and sound effects, driven by `SoundManagerStruct` requests on the
// bus. Names resolve to entries of its lists, or to the data assets "Audio/Music/<name>" and
// "Audio/Sfx/<name>" (then remembered). Needs a live `engine::AudioSystem` to make sources;
// without one, requests are logged once and ignored. The audio system must outlive the
// manager (the app and the test harness make it first and drop it last).
class SoundManager : public engine::Component {
 public:
  using Entry = std::shared_ptr<SoundPropertyScriptable>;

  static constexpr const char* kMusicVolumeKey = "META_MUSICCONFIG";
  static constexpr const char* kAudioVolumeKey = "META_AUDIOCONFIG";

  SoundManager() = default;
  // Also covers a run torn down without destroy hooks: the bus and the class-wide instance
  // must never keep a pointer to a freed manager.
  ~SoundManager() override;

  // Editor-set lists, extended by resource look-ups.
  std::vector<Entry> newMusics;
  std::vector<Entry> newSfxs;
  // Observer: the audio system's mixer unless set before the manager wakes.
  engine::AudioMixer* mixer = nullptr;
  // Observer: the main music source; when none is set the manager makes and owns one.
  engine::AudioSource* musicsSource = nullptr;
  float audioVolume = 1.0f;
  float musicVolume = 1.0f;
  int comboPitch = 0;
  std::vector<float> comboPitches;
  float transpose = -4.0f;
  std::vector<std::unique_ptr<engine::AudioSource>> clipSources;
  std::vector<std::unique_ptr<engine::AudioSource>> musicSources;
  std::vector<Entry> audioSoundProperties;  // parallel to clipSources

  // The live manager, or nullptr.
  static SoundManager* Instance() { return _instance; }

  void PlayMusic(const std::string& music, bool additive = false);
  void PlaySound(const std::string& sound, float delay = 0.0f);
  void StopSound(const std::string& sound);
  void StopAll();
  void StopAdditiveMusic();
  void SnapshotTransition(const std::string& snapshot);
  void OnChangeMusicVolume(float value);
  void OnChangeAudioVolume(float value);

  // The stored volumes, 1 when never stored; no live manager needed.
  static float GetMusicVolume();
  static float GetAudioVolume();

  virtual void Initialize();

 protected:
  void on_wake() override;
  void on_enable() override;
  void on_disable() override;
  void on_update() override;
  void on_destroy() override;

 private:
  void OnSoundRequest(const SoundManagerStruct& request);
  Entry GetSoundProperty(std::vector<Entry>& list, const std::string& name, bool isMusic);
  std::unique_ptr<engine::AudioSource> NewSource();
  void StopClip(const std::shared_ptr<const engine::AudioClip>& clip);
  void RemoveEffect(std::size_t index);

  static SoundManager* _instance;
  std::unique_ptr<engine::AudioSource> ownedMusicSource_;
  bool reportedNoAudio_ = false;
  // The stored volumes wait for the stored settings to be open (they open on a worker while
  // the first frames run); anything that needs them applies them first.
  bool volumesPending_ = false;
  void ApplyStoredVolumes();
  void SettleVolumes();
  engine::Connection soundRequests_;
};

}  // namespace Tavrix
