/*
 * Finds the deployment entry for the selected environment and hands its base URL, a new HTTP
 * transport and its debug flag to the endpoint registry.
 */
#include "api/start_api.h"

#include <memory>

#include "api/api_factory.h"
#include "api/rest_client_api.h"
#include "engine/log/log.h"
#include "engine/platform/resources.h"

namespace API {

void StartAPI::Start() {
  if (acted_) return;
  // Set before the search, so a start that found no matching entry is not repeated either.
  acted_ = true;
  for (const DeploymentEnviromentScriptable& entry : DeploymentEnviroments) {
    if (entry.DeploymentEnvironment != DeployEnviroment) continue;
    APIFactory::Initialize(OverrideUrl.empty() ? entry.Url : OverrideUrl,
                           std::make_unique<RestClientAPI>(), entry.IsDebug);
    // The first match wins; a later entry for the same environment is ignored.
    return;
  }
  engine::log::warning("WARNING: " + std::string(ToString(DeployEnviroment)) +
                       " is not added on API.StartAPI please change deploy or add another "
                       "DeploymentEnviromentScriptable");
}

std::vector<DeploymentEnviromentScriptable> StartAPI::LoadDeploymentAsset(
    const engine::Resources& resources) {
  auto json = resources.load_json("api/deployments");
  if (!json) return {};
  return DeploymentEnviromentScriptable::ListFromJson(*json);
}

}  // namespace API
