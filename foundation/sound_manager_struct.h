#pragma once

#include <string>

namespace Tavrix {

// A sound request sent on the event bus; whoever asks needs no reference to the manager.
struct SoundManagerStruct {
  enum class SoundActions : int {
    Music = 0,
    Sound = 1,
    Snapshot = 2,
    ChangeMusicVolume = 3,
    ChangSoundVolume = 4,
  };

  SoundActions SoundAction = SoundActions::Music;
  std::string Name;
  float Volume = 0.0f;

  static void Trigger(const SoundManagerStruct& request);
  static void PlayMusic(const std::string& name);
  static void PlaySound(const std::string& name);
  static void ChangeSnapshot(const std::string& name);
  static void ChangeMusicVolume(float volume);
  static void ChangeSoundVolume(float volume);
};

}  // namespace Tavrix
