#pragma once

#include <map>
#include <string>

namespace engine {

// A named set of group volumes the mixer can move to; groups it does not name keep theirs.
struct AudioMixerSnapshot {
  std::string name;
  std::map<std::string, float> volumes;
};

}  // namespace engine
