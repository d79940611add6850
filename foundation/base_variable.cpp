/*
 * Loads design assets as JSON through the platform's resources.
 */
#include "foundation/base_variable.h"

#include "engine/log/log.h"
#include "engine/platform/platform.h"

namespace Tavrix {

std::optional<engine::Json> LoadGameDesignAsset(std::string_view name) {
  // Without a platform the caller gets an empty result and a logged warning, the same result as
  // for a missing asset.
  if (!engine::Platform::exists()) {
    engine::log::warning("design variable '" + std::string(name) + "' asked with no platform");
    return std::nullopt;
  }
  return engine::Platform::current().resources().load_json("GameDesign/" + std::string(name),
                                                           false);
}

}  // namespace Tavrix
