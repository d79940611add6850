#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/plugin_bridge.h"

namespace engine {

// The arguments every method of our plug-ins takes: the running application, then a text.
struct ActivityAndText {
  const PluginActivity* activity = nullptr;
  const std::string* text = nullptr;
};

// Both, or nothing when `args` are not an application followed by a text.
std::optional<ActivityAndText> activity_and_text(const std::vector<PluginValue>& args);

}  // namespace engine
