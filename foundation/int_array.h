#pragma once

#include <cstdint>
#include <optional>
#include <vector>
#include "engine/json/json.h"
#include "foundation/base_variable.h"

namespace Tavrix {

// Design variable holding 32-bit integers; its asset is {"Value": [1, 2]}.
class IntArray : public BaseVariable {
 public:
  std::vector<std::int32_t> Value;

  static std::optional<IntArray> FromJson(const engine::Json& json);
};

}  // namespace Tavrix
