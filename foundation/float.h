#pragma once

#include <optional>

#include "engine/json/json.h"
#include "foundation/base_variable.h"

namespace Tavrix {

// Design variable holding a 32-bit float; its asset is {"Value": 0.5}.
class Float : public BaseVariable {
 public:
  float Value = 0;

  static std::optional<Float> FromJson(const engine::Json& json);
};

}  // namespace Tavrix
