#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json.h"

namespace Tavrix {

// Reads the data asset at "GameDesign/<name>" (JSON); empty when there is none or it is
// unreadable. Kept apart from the template so the resource access lives in one place.
std::optional<engine::Json> LoadGameDesignAsset(std::string_view name);

// A design-time variable: a data asset holding one value that code can load by name.
class BaseVariable {
 public:
  virtual ~BaseVariable() = default;

  // T provides `static std::optional<T> FromJson(const engine::Json&)`.
  template <class T>
  static std::optional<T> GetGameDesignStruct(std::string_view name) {
    auto json = LoadGameDesignAsset(name);
    if (!json) return std::nullopt;
    return T::FromJson(*json);
  }
};

}  // namespace Tavrix
