/*
 * Reads the number under "Value" and narrows it to a float; a missing or non-numeric value gives
 * no variable rather than 0.
 */
#include "foundation/float.h"

namespace Tavrix {

std::optional<Float> Float::FromJson(const engine::Json& json) {
  const engine::Json* v = json.find("Value");
  auto d = v ? v->as_double() : std::nullopt;
  if (!d) return std::nullopt;
  Float out;
  out.Value = static_cast<float>(*d);
  return out;
}

}  // namespace Tavrix
