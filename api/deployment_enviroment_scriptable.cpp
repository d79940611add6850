/*
 * Turns the deployment asset into a list of entries. `ListFromJson` finds the array and passes
 * each element to `FromJson`, which checks the members in turn and gives up at the first that does
 * not fit. One bad entry costs only itself and a warning.
 */
#include "api/deployment_enviroment_scriptable.h"

#include "engine/log/log.h"

namespace API {

std::optional<DeploymentEnviromentScriptable> DeploymentEnviromentScriptable::FromJson(
    const engine::Json& json) {
  if (!json.is_object()) {
    engine::log::warning("API: a deployment entry is not a JSON object; skipped");
    return std::nullopt;
  }
  DeploymentEnviromentScriptable entry;
  const engine::Json* environment = json.find("DeploymentEnvironment");
  std::optional<DeploymentEnvironments> parsed;
  if (environment && environment->is_string()) {
    parsed = DeploymentEnvironmentFromName(*environment->as_string());
  } else if (environment && environment->as_int()) {
    auto number = *environment->as_int();
    // The range is checked before the cast so that only named values get through: 1 becomes `QA`,
    // while 3 leaves `parsed` empty and the entry is skipped.
    if (number >= 0 && number <= 2) parsed = static_cast<DeploymentEnvironments>(number);
  }
  if (!parsed) {
    engine::log::warning("API: a deployment entry has no valid DeploymentEnvironment; skipped");
    return std::nullopt;
  }
  entry.DeploymentEnvironment = *parsed;
  const engine::Json* url = json.find("Url");
  if (!url || !url->is_string()) {
    engine::log::warning("API: a deployment entry has no Url text; skipped");
    return std::nullopt;
  }
  entry.Url = *url->as_string();
  const engine::Json* debug = json.find("IsDebug");
  // A missing flag is accepted and means false; one of another type, such as the text "true",
  // rejects the entry.
  if (debug && !debug->is_bool()) {
    engine::log::warning("API: a deployment entry's IsDebug is not true or false; skipped");
    return std::nullopt;
  }
  entry.IsDebug = debug && *debug->as_bool();
  return entry;
}

std::vector<DeploymentEnviromentScriptable> DeploymentEnviromentScriptable::ListFromJson(
    const engine::Json& json) {
  // `find` is used only when the root is not an array.
  const engine::Json* list = json.is_array() ? &json : json.find("deployments");
  std::vector<DeploymentEnviromentScriptable> entries;
  if (!list || !list->is_array()) {
    engine::log::warning("API: the deployment asset has no \"deployments\" list");
    return entries;
  }
  // An empty list gives an empty result without a warning.
  for (const engine::Json& item : *list->elements())
    if (auto entry = FromJson(item)) entries.push_back(std::move(*entry));
  return entries;
}

}  // namespace API
