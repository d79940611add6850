#pragma once

#include <cstdint>
#include <optional>
#include "engine/json/json.h"
#include "foundation/base_variable.h"

namespace Tavrix {

// Design variable holding a 32-bit integer; its asset is {"Value": 3}.
class Int : public BaseVariable {
 public:
  std::int32_t Value = 0;

  static std::optional<Int> FromJson(const engine::Json& json);
};

}  // namespace Tavrix
