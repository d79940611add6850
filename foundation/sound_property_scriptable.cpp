/*
 * Builds sound entries from JSON assets and makes their random choices. `FromJson` copies the
 * settings, looks up the mixer group and loads the clips; later `GetClip` and `GetPitch` draw from
 * one generator shared by all entries.
 */
#include "foundation/sound_property_scriptable.h"

#include <random>

#include "engine/audio/audio_system.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"

namespace Tavrix {
namespace {

// Created on first use and seeded from the system; `SeedRandom` restarts this same generator.
std::mt19937& generator() {
  static std::mt19937 g(std::random_device{}());
  return g;
}

// Uniform in [0, 1).
float unit() {
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator());
}

}  // namespace

void SoundPropertyScriptable::SeedRandom(std::uint32_t seed) {
  generator().seed(seed);
}

std::shared_ptr<const engine::AudioClip> SoundPropertyScriptable::GetClip() const {
  // Must precede the draw: the bounds are inclusive, and `size() - 1` of an empty list would wrap
  // to a huge index.
  if (Audio.empty()) return nullptr;
  if (!Random) return Audio.front();
  std::uniform_int_distribution<std::size_t> pick(0, Audio.size() - 1);
  return Audio[pick(generator())];
}

float SoundPropertyScriptable::GetPitch() const {
  // With Min 0.9, Max 1.1 and a draw of 0.5 the pitch is 1.0; equal bounds give a fixed pitch.
  return Min + (Max - Min) * unit();
}

std::shared_ptr<SoundPropertyScriptable> SoundPropertyScriptable::FromJson(
    std::string name, const engine::Json& asset, engine::AudioMixer* mixer) {
  if (!asset.is_object()) {
    engine::log::error("sound '" + name + "': asset is not an object");
    return nullptr;
  }
  auto entry = std::make_shared<SoundPropertyScriptable>();
  // `name` is moved from here, so later messages must use `entry->name`.
  entry->name = std::move(name);
  entry->ComboPitchInfluence = asset.get_bool("ComboPitchInfluence");
  entry->Random = asset.get_bool("Random");
  entry->Loop = asset.get_bool("Loop");
  entry->Disable = asset.get_bool("Disable");
  entry->RandomPitch = asset.get_bool("RandomPitch");
  entry->Min = static_cast<float>(asset.get_double("Min", 1.0));
  entry->Max = static_cast<float>(asset.get_double("Max", 1.0));
  entry->Description = asset.get_string("Description");

  if (const std::string group = asset.get_string("Group"); !group.empty()) {
    entry->Group = mixer != nullptr ? mixer->find_group(group) : nullptr;
    if (entry->Group == nullptr) {
      engine::log::error("sound '" + entry->name + "': mixer group '" + group +
                         "' not found; it plays to the master output");
    }
  }

  const engine::Json* clips = asset.find("Audio");
  for (std::size_t i = 0; clips != nullptr && i < clips->size(); ++i) {
    // An entry that is not a string becomes an empty path, which skips resolving and ends in the
    // error below.
    const std::string path = clips->at(i).as_string().value_or("");
    std::optional<std::filesystem::path> file;
    if (!path.empty() && engine::Platform::exists()) {
      file = engine::Platform::current().resources().resolve(path);
    }
    std::shared_ptr<const engine::AudioClip> clip;
    if (file && engine::AudioSystem::exists()) {
      clip = engine::AudioSystem::current().load_clip(*file);
    }
    if (!clip) {
      engine::log::error("sound '" + entry->name + "': clip '" + path + "' cannot be loaded");
      continue;
    }
    entry->Audio.push_back(std::move(clip));
  }
  // Returned even if no clip loaded; `GetClip` then gives nullptr.
  return entry;
}

}  // namespace Tavrix
