#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_mixer_snapshot.h"
#include "engine/json/json.h"

namespace engine {

// The tree of output groups under "Master" and the named snapshots it can move between.
// Transitions run on game time through `update`.
class AudioMixer {
 public:
  static constexpr std::string_view kMasterGroup = "Master";

  AudioMixer();

  AudioMixerGroup& master() { return *groups_.front(); }
  // Adds a group under `parent`; an existing group of that name is returned unchanged. An
  // unknown parent gives nullptr and a warning.
  AudioMixerGroup* add_group(std::string name, std::string_view parent = kMasterGroup);
  AudioMixerGroup* find_group(std::string_view name) const;
  std::size_t group_count() const { return groups_.size(); }

  // Replaces a snapshot of the same name.
  void add_snapshot(AudioMixerSnapshot snapshot);
  const AudioMixerSnapshot* find_snapshot(std::string_view name) const;
  // Moves every group the snapshot names to its volume, linearly over `seconds` (at once for 0
  // or less). An unknown name changes nothing and returns false.
  bool transition_to(std::string_view snapshot, double seconds);
  // The snapshot last moved to; empty before the first.
  const std::string& current_snapshot() const { return current_; }
  bool transitioning() const { return !moves_.empty(); }

  void update(double dt);

  // Builds groups and snapshots from authored data:
  // {"groups": [{"name", "parent", "volume"}], "snapshots": [{"name", "volumes": {group: v}}],
  //  "start": snapshot name}. Bad entries are skipped with a warning; returns false when the
  // document is not an object.
  bool configure(const Json& description);

 private:
  struct Move {
    AudioMixerGroup* group;
    float from;
    float to;
  };

  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<AudioMixerSnapshot> snapshots_;
  std::string current_;
  std::vector<Move> moves_;
  double elapsed_ = 0;
  double duration_ = 0;
};

}  // namespace engine
