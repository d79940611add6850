/*
 * Reads the flag from "Value"; a missing key gives an empty result, not false.
 */
#include "foundation/bool.h"

namespace Tavrix {

std::optional<Bool> Bool::FromJson(const engine::Json& json) {
  const engine::Json* v = json.find("Value");
  if (!v || !v->as_bool()) return std::nullopt;
  Bool out;
  out.Value = *v->as_bool();
  return out;
}

}  // namespace Tavrix
