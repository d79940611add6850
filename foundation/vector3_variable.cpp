/*
 * Reads a vector from the object under "Value". A missing or non-object value gives nothing, while
 * the components are read one by one without rejecting the asset.
 */
#include "foundation/vector3_variable.h"

namespace Tavrix {

std::optional<Vector3Variable> Vector3Variable::FromJson(const engine::Json& json) {
  const engine::Json* v = json.find("Value");
  if (!v || !v->is_object()) return std::nullopt;
  Vector3Variable out;
  out.Value.x = static_cast<float>(v->get_double("x"));
  out.Value.y = static_cast<float>(v->get_double("y"));
  out.Value.z = static_cast<float>(v->get_double("z"));
  return out;
}

}  // namespace Tavrix
