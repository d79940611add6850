/*
 * Checks a plug-in call's argument list, so that callers may use the activity's pictures and
 * resources without null tests of their own.
 */
#include "engine/plugins/plugin_arguments.h"

namespace engine {

std::optional<ActivityAndText> activity_and_text(const std::vector<PluginValue>& args) {
  if (args.size() != 2) return std::nullopt;
  const auto* activity = std::get_if<std::shared_ptr<const PluginActivity>>(&args[0]);
  const auto* text = std::get_if<std::string>(&args[1]);
  if (!activity || !*activity || !(*activity)->pictures || !(*activity)->resources || !text)
    return std::nullopt;
  // Both pointers borrow from `args`, which must outlive the result.
  return ActivityAndText{activity->get(), text};
}

}  // namespace engine
