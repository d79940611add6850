#pragma once

#include <optional>
#include <string_view>

namespace API {

enum class DeploymentEnvironments { Development = 0, QA = 1, Production = 2 };

// The member's name: "Development", "QA" or "Production".
std::string_view ToString(DeploymentEnvironments environment);
std::optional<DeploymentEnvironments> DeploymentEnvironmentFromName(std::string_view name);

}  // namespace API
