/*
 * Keeps a tree of volume groups and fades them between named snapshots. Authored data goes through
 * the same adding and transition methods that callers use. Starting a transition records one move
 * for each known group the snapshot names, and update then interpolates all moves on one shared
 * clock until the duration is reached.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

#include "engine/log/log.h"

namespace engine {

// Master has to be the first entry, since master() returns the front, and its null parent ends the
// walk up the tree.
AudioMixer::AudioMixer() {
  groups_.push_back(std::make_unique<AudioMixerGroup>(std::string(kMasterGroup), nullptr));
}

AudioMixerGroup* AudioMixer::add_group(std::string name, std::string_view parent) {
  // Returns before the parent is looked at, so a repeated name keeps its place in the tree even
  // when another parent is given.
  if (AudioMixerGroup* existing = find_group(name)) return existing;
  AudioMixerGroup* up = find_group(parent);
  if (up == nullptr || name.empty()) {
    log::warning("audio mixer: group '" + name + "' needs an existing parent, '" +
                 std::string(parent) + "' is unknown");
    return nullptr;
  }
  // Each group has its own allocation, so growing the vector leaves the pointers held by callers,
  // child groups and moves valid.
  groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name), up));
  return groups_.back().get();
}

AudioMixerGroup* AudioMixer::find_group(std::string_view name) const {
  for (const auto& g : groups_) {
    if (g->name() == name) return g.get();
  }
  return nullptr;
}

void AudioMixer::add_snapshot(AudioMixerSnapshot snapshot) {
  for (auto& s : snapshots_) {
    if (s.name == snapshot.name) {
      s = std::move(snapshot);
      return;
    }
  }
  // Growing the vector can move the snapshots, so a pointer from find_snapshot should not be kept
  // across this call.
  snapshots_.push_back(std::move(snapshot));
}

const AudioMixerSnapshot* AudioMixer::find_snapshot(std::string_view name) const {
  for (const auto& s : snapshots_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

bool AudioMixer::transition_to(std::string_view name, double seconds) {
  const AudioMixerSnapshot* snapshot = find_snapshot(name);
  if (snapshot == nullptr) return false;
  // A new transition starts from wherever the previous one had got to.
  moves_.clear();
  for (const auto& [group_name, volume] : snapshot->volumes) {
    // Groups unknown at this moment are skipped and not remembered; adding one later does not
    // bring it into the running fade.
    if (AudioMixerGroup* g = find_group(group_name)) {
      moves_.push_back({g, g->volume(), volume});
    }
  }
  current_ = snapshot->name;
  elapsed_ = 0;
  duration_ = seconds > 0 ? seconds : 0;
  // With no duration this sets the targets at once and clears the moves; otherwise t is 0 and the
  // volumes stay where they were.
  update(0);
  return true;
}

void AudioMixer::update(double dt) {
  if (moves_.empty()) return;
  if (dt > 0) elapsed_ += dt;
  // Going from 1.0 to 0.2 over 2 s, 0.5 s in gives t = 0.25 and a volume of 0.8. The cap at 1
  // keeps a long step from overshooting, and a zero duration is not divided by.
  const double t = duration_ <= 0 ? 1.0 : std::min(1.0, elapsed_ / duration_);
  for (const Move& m : moves_) {
    m.group->set_volume(static_cast<float>(m.from + (m.to - m.from) * t));
  }
  if (t >= 1.0) moves_.clear();
}

bool AudioMixer::configure(const Json& description) {
  if (!description.is_object()) {
    log::warning("audio mixer: description is not an object");
    return false;
  }
  if (const Json* groups = description.find("groups"); groups && groups->is_array()) {
    for (std::size_t i = 0; i < groups->size(); ++i) {
      const Json& g = groups->at(i);
      const std::string name = g.get_string("name");
      if (name.empty()) {
        log::warning("audio mixer: group " + std::to_string(i) + " has no name");
        continue;
      }
      // The parent is looked up right away, so the data must list a parent before its children.
      if (AudioMixerGroup* made =
              add_group(name, g.get_string("parent", std::string(kMasterGroup)))) {
        // Also reached for a name that already exists, so an entry called Master sets the master
        // volume.
        made->set_volume(static_cast<float>(g.get_double("volume", 1.0)));
      }
    }
  }
  if (const Json* snapshots = description.find("snapshots"); snapshots && snapshots->is_array()) {
    for (std::size_t i = 0; i < snapshots->size(); ++i) {
      const Json& s = snapshots->at(i);
      AudioMixerSnapshot snapshot{s.get_string("name"), {}};
      if (snapshot.name.empty()) {
        log::warning("audio mixer: snapshot " + std::to_string(i) + " has no name");
        continue;
      }
      if (const Json* volumes = s.find("volumes"); volumes && volumes->members()) {
        for (const auto& [group, value] : *volumes->members()) {
          // Works because the groups were built first; a bad entry is dropped while the rest of
          // the snapshot is kept.
          if (!find_group(group) || !value.is_number()) {
            log::warning("audio mixer: snapshot '" + snapshot.name + "' names unknown group '" +
                         group + "' or a non-number");
            continue;
          }
          snapshot.volumes[group] = static_cast<float>(*value.as_double());
        }
      }
      add_snapshot(std::move(snapshot));
    }
  }
  // Runs last, when the groups and snapshots it refers to exist.
  if (const std::string start = description.get_string("start"); !start.empty()) {
    if (!transition_to(start, 0)) {
      log::warning("audio mixer: start snapshot '" + start + "' is unknown");
    }
  }
  return true;
}

}  // namespace engine
