#pragma once

#include <optional>

#include "engine/json/json.h"

namespace Tavrix {

// Three floats; a data asset of its own, not a BaseVariable. Asset: {"Value": {"x":1,"y":2,"z":3}}.
class Vector3Variable {
 public:
  struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
  };
  Vector3 Value;

  static std::optional<Vector3Variable> FromJson(const engine::Json& json);
};

}  // namespace Tavrix
