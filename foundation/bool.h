#pragma once

#include <optional>

#include "engine/json/json.h"
#include "foundation/base_variable.h"

namespace Tavrix {

// Design variable holding a flag; its asset is {"Value": true}.
class Bool : public BaseVariable {
 public:
  bool Value = false;

  static std::optional<Bool> FromJson(const engine::Json& json);
};

}  // namespace Tavrix
