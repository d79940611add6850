#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/json/json.h"

namespace Tavrix {

// How one named sound plays: its clips and settings. `name` is the asset's name, the name
// requests use.
class SoundPropertyScriptable {
 public:
  std::string name;
  std::vector<std::shared_ptr<const engine::AudioClip>> Audio;
  engine::AudioMixerGroup* Group = nullptr;
  bool ComboPitchInfluence = false;
  bool Random = false;
  bool Loop = false;
  bool Disable = false;
  bool RandomPitch = false;
  float Min = 1.0f;
  float Max = 1.0f;
  std::string Description;

  // No clip when `Audio` is empty; the first unless `Random`; otherwise a uniform pick.
  std::shared_ptr<const engine::AudioClip> GetClip() const;
  // Uniform from `Min` to `Max`.
  float GetPitch() const;

  // The draws above share one generator; tests seed it to make them repeatable.
  static void SeedRandom(std::uint32_t seed);

  // Reads an authored asset. Clip entries are file paths relative to the asset roots, loaded
  // through the audio system; `Group` names a group of `mixer` (may be null). Entries that do
  // not resolve are skipped with an error line naming them; a document that is not an object
  // gives nullptr.
  static std::shared_ptr<SoundPropertyScriptable> FromJson(std::string name,
                                                           const engine::Json& asset,
                                                           engine::AudioMixer* mixer);
};

}  // namespace Tavrix
