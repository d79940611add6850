#pragma once

#include <string>
#include <vector>

#include "api/deployment_enviroment_scriptable.h"
#include "api/deployment_environments.h"
#include "engine/core/component.h"

namespace engine {
class Resources;
}

namespace API {

// Start-up component that chooses the deployment and initialises the endpoint registry with
// the HTTP transport and that deployment's base URL. It belongs in a scene that starts before
// any screen asks the registry for an endpoint.
class StartAPI : public engine::Component {
 public:
  DeploymentEnvironments DeployEnviroment = DeploymentEnvironments::Development;
  std::vector<DeploymentEnviromentScriptable> DeploymentEnviroments;
  // Replaces the chosen entry's Url when not empty: the game points the local entry at the
  // port on which it started the reference server.
  std::string OverrideUrl;

  // What the component does when it starts; it acts only once.
  void Start();

  // The deployment asset "api/deployments" (assets/api/deployments.json); empty, with a log
  // line, when it is missing or unreadable.
  static std::vector<DeploymentEnviromentScriptable> LoadDeploymentAsset(
      const engine::Resources& resources);

 protected:
  void on_start() override { Start(); }

 private:
  bool acted_ = false;
};

}  // namespace API
