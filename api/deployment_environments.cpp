/*
 * Converts environments to names and back. The reverse lookup compares against `ToString`, so each
 * name is spelled in one place.
 */
#include "api/deployment_environments.h"

namespace API {

std::string_view ToString(DeploymentEnvironments environment) {
  switch (environment) {
    case DeploymentEnvironments::Development:
      return "Development";
    case DeploymentEnvironments::QA:
      return "QA";
    case DeploymentEnvironments::Production:
      return "Production";
  }
  // Reached only by a value outside the enum, for example a cast 7.
  return "Unknown";
}

// The match is exact: "qa" gives nothing.
std::optional<DeploymentEnvironments> DeploymentEnvironmentFromName(std::string_view name) {
  for (auto e : {DeploymentEnvironments::Development, DeploymentEnvironments::QA,
                 DeploymentEnvironments::Production})
    if (ToString(e) == name) return e;
  return std::nullopt;
}

}  // namespace API
