#pragma once

#include <optional>
#include <string>
#include <vector>

#include "api/deployment_environments.h"
#include "engine/json/json.h"

namespace API {

// One deployment entry of the data asset: which environment, its base URL, its debug flag.
struct DeploymentEnviromentScriptable {
  DeploymentEnvironments DeploymentEnvironment = DeploymentEnvironments::Development;
  std::string Url;
  bool IsDebug = false;

  // {"DeploymentEnvironment": "QA" (or 1), "Url": "...", "IsDebug": false}. An entry that does
  // not fit gives nothing and a log line naming the member.
  static std::optional<DeploymentEnviromentScriptable> FromJson(const engine::Json& json);

  // The asset: {"deployments": [entry, ...]} (a bare array is accepted too). Entries that do
  // not fit are skipped; the order is kept, since the first entry of an environment wins.
  static std::vector<DeploymentEnviromentScriptable> ListFromJson(const engine::Json& json);
};

}  // namespace API
