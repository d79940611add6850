/*
 * Plays music and effects for the whole game. One instance claims the static pointer on waking and
 * listens to the bus while enabled, turning known requests into play, snapshot or volume calls. A
 * name is resolved to an entry, and a source is set up from that entry and started. Running
 * effects sit in two parallel lists that must change together; `on_update` refreshes their volume
 * and drops the finished ones. Stored volumes may become readable late, so playing or changing a
 * volume settles them first.
 */
#include "foundation/sound_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "foundation/data_event.h"

namespace Tavrix {
namespace {

float clamp_volume(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

// Falls back to 1 both without a platform and without a stored key, so nothing is muted just
// because no setting exists yet.
float stored_volume(const char* key) {
  if (!engine::Platform::exists()) return 1.0f;
  auto& settings = engine::Platform::current().settings();
  return settings.has_key(key) ? settings.get_float(key, 1.0f) : 1.0f;
}

// Saves on each call, so a change is written out at once; without a platform the value lives only
// in the manager.
void store_volume(const char* key, float value) {
  if (!engine::Platform::exists()) return;
  auto& settings = engine::Platform::current().settings();
  settings.set_float(key, value);
  settings.save();
}

}  // namespace

SoundManager* SoundManager::_instance = nullptr;

// The bus registration ends before the members go, so no request can reach a half-destroyed
// manager. The instance check keeps a dying duplicate from clearing the live manager's pointer.
SoundManager::~SoundManager() {
  soundRequests_.reset();
  if (_instance == this) _instance = nullptr;
}

void SoundManager::on_wake() {
  // A second manager, for instance from a scene loaded later, destroys its own object and leaves
  // the first in charge.
  if (_instance != nullptr && _instance != this) {
    object().destroy();
    return;
  }
  _instance = this;
  object().mark_survive_scene_changes();
  if (mixer == nullptr && engine::AudioSystem::exists()) {
    mixer = &engine::AudioSystem::current().mixer();
    // A mixer nobody has laid out yet gets the game's authored layout.
    if (mixer->group_count() == 1 && engine::Platform::exists()) {
      if (auto layout = engine::Platform::current().resources().load_json("Audio/Mixer", false)) {
        mixer->configure(*layout);
      }
    }
  }
  // Must come before `Initialize`, which may set the stored volume on this source at once. A
  // source assigned beforehand is used but not owned.
  if (musicsSource == nullptr && engine::AudioSystem::exists()) {
    ownedMusicSource_ = engine::AudioSystem::current().create_source();
    musicsSource = ownedMusicSource_.get();
  }
  Initialize();
}

void SoundManager::on_enable() {
  // Relies on `on_wake` having claimed the instance. A duplicate must not register, or each
  // request would be played twice.
  if (_instance != this) return;
  soundRequests_ = DataEvent::Register<SoundManagerStruct>(this, &SoundManager::OnSoundRequest);
}

void SoundManager::on_disable() {
  soundRequests_.reset();
}

void SoundManager::on_destroy() {
  // A duplicate is destroyed while the live manager runs, so it must leave the shared pointer
  // alone.
  if (_instance != this) return;
  _instance = nullptr;
  StopAll();
  clipSources.clear();
  audioSoundProperties.clear();
  musicSources.clear();
  // Cleared before the owner frees the source, since both may refer to the same one.
  musicsSource = nullptr;
  ownedMusicSource_.reset();
}

void SoundManager::Initialize() {
  clipSources.clear();
  audioSoundProperties.clear();
  musicSources.clear();
  // Nothing plays before the menu's music: the first frame need not wait for the store.
  volumesPending_ = engine::Platform::exists() && !engine::Platform::current().settings().ready();
  if (!volumesPending_) ApplyStoredVolumes();
}

void SoundManager::SettleVolumes() {
  if (!volumesPending_) return;
  // Cleared before applying: the volume setters call `SettleVolumes` again, and a flag still set
  // would recurse without end.
  volumesPending_ = false;
  ApplyStoredVolumes();
}

void SoundManager::ApplyStoredVolumes() {
  // Each key falls back to 1 on its own: a store that kept only the music volume must not
  // leave the effects muted.
  if (engine::Platform::exists() &&
      engine::Platform::current().settings().has_key(kMusicVolumeKey)) {
    OnChangeMusicVolume(GetMusicVolume());
    OnChangeAudioVolume(GetAudioVolume());
  } else {
    OnChangeMusicVolume(1.0f);
    OnChangeAudioVolume(1.0f);
  }
}

void SoundManager::OnSoundRequest(const SoundManagerStruct& request) {
  using Action = SoundManagerStruct::SoundActions;
  switch (request.SoundAction) {
    case Action::Music:
      // Music asked for over the bus replaces the main track; additive layers need a direct
      // `PlayMusic` call.
      PlayMusic(request.Name, false);
      break;
    case Action::Sound:
      PlaySound(request.Name, 0.0f);
      break;
    case Action::Snapshot:
      SnapshotTransition(request.Name);
      break;
    case Action::ChangeMusicVolume:
      OnChangeMusicVolume(request.Volume);
      break;
    case Action::ChangSoundVolume:
      OnChangeAudioVolume(request.Volume);
      break;
    default:
      break;  // unknown numbers are ignored
  }
}

// Searches the list first, where the first entry of that name wins, then loads the asset: "click"
// as an effect is read from "Audio/Sfx/click". A loaded entry is added to the list, so the next
// request skips the load. A failed look-up is not remembered and is tried again next time.
SoundManager::Entry SoundManager::GetSoundProperty(std::vector<Entry>& list,
                                                   const std::string& name, bool isMusic) {
  for (const Entry& e : list) {
    if (e && e->name == name) return e;
  }
  if (name.empty() || !engine::Platform::exists()) return nullptr;
  const std::string path = std::string("Audio/") + (isMusic ? "Music" : "Sfx") + "/" + name;
  auto asset = engine::Platform::current().resources().load_json(path, false);
  if (!asset) return nullptr;
  Entry entry = SoundPropertyScriptable::FromJson(name, *asset, mixer);
  if (entry) list.push_back(entry);
  return entry;
}

std::unique_ptr<engine::AudioSource> SoundManager::NewSource() {
  if (engine::AudioSystem::exists()) return engine::AudioSystem::current().create_source();
  if (!reportedNoAudio_) {
    reportedNoAudio_ = true;
    engine::log::warning("SoundManager: no audio system; sounds are not played");
  }
  return nullptr;
}

void SoundManager::PlayMusic(const std::string& music, bool additive) {
  SettleVolumes();
  Entry entry = GetSoundProperty(newMusics, music, true);
  if (!entry) {
    engine::log::error("SoundManager: Music " + music + " Not found");
    return;
  }
  // A disabled entry returns before anything is stopped, so the current music plays on.
  if (entry->Disable) return;
  // An additive layer gets its own source and loops whatever the entry's `Loop` says, until it is
  // stopped. The main track is not touched.
  if (additive) {
    auto source = NewSource();
    if (!source) return;
    source->set_volume(musicVolume);
    source->set_loop(true);
    source->set_clip(entry->GetClip());
    source->set_output(entry->Group);
    source->play();
    musicSources.push_back(std::move(source));
    return;
  }
  // Runs before the check for the same music, so asking again for the current track still removes
  // the layers over it.
  StopAdditiveMusic();
  if (musicsSource == nullptr) {
    NewSource();  // only to report the missing audio system once
    return;
  }
  // The same music keeps playing undisturbed; a stopped main source starts again.
  if (musicsSource->clip() == entry->GetClip() && musicsSource->is_playing()) return;
  musicsSource->stop();
  musicsSource->set_clip(entry->GetClip());
  musicsSource->set_volume(musicVolume);
  musicsSource->set_output(entry->Group);
  musicsSource->set_loop(entry->Loop);
  musicsSource->play();
}

void SoundManager::PlaySound(const std::string& sound, float delay) {
  SettleVolumes();
  Entry entry = GetSoundProperty(newSfxs, sound, false);
  if (!entry) {
    engine::log::error("SoundManager: Sound " + sound + " Not found");
    return;
  }
  // Disabled is a quiet outcome, unlike an unknown name, which is logged as an error.
  if (entry->Disable) return;
  auto source = NewSource();
  if (!source) return;
  source->set_loop(entry->Loop);
  source->set_volume(audioVolume);
  source->set_clip(entry->GetClip());
  source->set_output(entry->Group);
  if (entry->RandomPitch) source->set_pitch(entry->GetPitch());
  source->play_delayed(delay);
  // The source and its entry are pushed together, so that index i means the same effect in both
  // lists.
  clipSources.push_back(std::move(source));
  audioSoundProperties.push_back(entry);
}

void SoundManager::on_update() {
  if (volumesPending_ && engine::Platform::exists() &&
      engine::Platform::current().settings().ready())
    SettleVolumes();
  // Holds the step at the last one: with 3 pitches, 5 becomes 2. With an empty list it becomes -1,
  // which `comboValid` then rejects.
  if (comboPitch > static_cast<int>(comboPitches.size()) - 1) {
    comboPitch = static_cast<int>(comboPitches.size()) - 1;
  }
  const bool comboValid = comboPitch >= 0 && comboPitch < static_cast<int>(comboPitches.size());
  // Goes backwards because `RemoveEffect` shifts the later elements down; those have been visited
  // already, so none is skipped.
  for (std::size_t i = clipSources.size(); i-- > 0;) {
    engine::AudioSource& source = *clipSources[i];
    source.set_volume(audioVolume);
    if (!source.is_playing()) {
      RemoveEffect(i);
      continue;
    }
    // With no valid combo step the pitch is left alone rather than read out of range.
    if (audioSoundProperties[i]->ComboPitchInfluence && comboValid) {
      // Semitones to a frequency ratio: a step of 4 with transpose -4 gives 0 and pitch 1, a step
      // of 16 gives 12 and pitch 2. It is set every frame, so it replaces a random pitch chosen at
      // the start.
      const float semitones = comboPitches[static_cast<std::size_t>(comboPitch)] + transpose;
      source.set_pitch(std::pow(2.0f, semitones / 12.0f));
    }
  }
  for (std::size_t i = musicSources.size(); i-- > 0;) {
    musicSources[i]->set_volume(musicVolume);
    if (!musicSources[i]->is_playing()) {
      musicSources.erase(musicSources.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// The one place that erases a single effect; both lists lose the same index, which keeps them
// parallel. The caller stops the source first if it is still playing.
void SoundManager::RemoveEffect(std::size_t index) {
  clipSources.erase(clipSources.begin() + static_cast<std::ptrdiff_t>(index));
  audioSoundProperties.erase(audioSoundProperties.begin() + static_cast<std::ptrdiff_t>(index));
}

void SoundManager::StopSound(const std::string& sound) {
  Entry entry = GetSoundProperty(newSfxs, sound, false);
  if (!entry) {
    engine::log::info("Sound Not Found: " + sound);
    return;
  }
  if (entry->Audio.empty()) return;
  // Without `Random`, `GetClip` hands out only the first clip, so only that one can be playing for
  // this entry. With it, any of the clips may be.
  if (!entry->Random) {
    StopClip(entry->Audio.front());
    return;
  }
  for (const auto& clip : entry->Audio) StopClip(clip);
}

// Matches by clip, not by entry, so it stops every running effect that uses this clip, including
// several copies of one sound.
void SoundManager::StopClip(const std::shared_ptr<const engine::AudioClip>& clip) {
  for (std::size_t i = clipSources.size(); i-- > 0;) {
    if (clipSources[i]->clip() != clip) continue;
    clipSources[i]->set_loop(false);
    clipSources[i]->stop();
    RemoveEffect(i);
  }
}

void SoundManager::StopAll() {
  for (std::size_t i = clipSources.size(); i-- > 0;) {
    clipSources[i]->stop();
    RemoveEffect(i);
  }
  StopAdditiveMusic();
  if (musicsSource != nullptr) musicsSource->stop();
}

void SoundManager::StopAdditiveMusic() {
  for (std::size_t i = musicSources.size(); i-- > 0;) {
    musicSources[i]->stop();
    musicSources.erase(musicSources.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void SoundManager::SnapshotTransition(const std::string& snapshot) {
  // A missing mixer and a snapshot the mixer refuses end in the same error line.
  if (mixer == nullptr || !mixer->transition_to(snapshot, 0.0)) {
    engine::log::error("SoundManager: mixer not found with this string - " + snapshot);
  }
}

void SoundManager::OnChangeMusicVolume(float value) {
  // Stored volumes are applied first; settled later, they would overwrite the value being set
  // here.
  SettleVolumes();
  // Tested before clamping because NaN fails both comparisons in `std::clamp` and would pass
  // through into the store.
  if (std::isnan(value)) {
    engine::log::warning("SoundManager: music volume is not a number; kept as it was");
    return;
  }
  value = clamp_volume(value);
  // The main source changes now; additive layers pick up `musicVolume` in the next `on_update`.
  if (musicsSource != nullptr) musicsSource->set_volume(value);
  musicVolume = value;
  store_volume(kMusicVolumeKey, value);
}

// Running effects are not touched here: `on_update` copies `audioVolume` to them each frame. As
// with music, 1.5 is stored as 1 and NaN changes nothing.
void SoundManager::OnChangeAudioVolume(float value) {
  SettleVolumes();
  if (std::isnan(value)) {
    engine::log::warning("SoundManager: sound volume is not a number; kept as it was");
    return;
  }
  value = clamp_volume(value);
  audioVolume = value;
  store_volume(kAudioVolumeKey, value);
}

// Clamped on reading too, since the store may hold a value outside 0 to 1.
float SoundManager::GetMusicVolume() {
  return clamp_volume(stored_volume(kMusicVolumeKey));
}

float SoundManager::GetAudioVolume() {
  return clamp_volume(stored_volume(kAudioVolumeKey));
}

}  // namespace Tavrix
