/*
 * Reads the list under "Value" into 32-bit integers, all or nothing: one bad element rejects the
 * whole asset, while an empty array is a valid, empty variable.
 */
#include "foundation/int_array.h"

#include <limits>

namespace Tavrix {

std::optional<IntArray> IntArray::FromJson(const engine::Json& json) {
  const engine::Json* v = json.find("Value");
  if (!v || !v->is_array()) return std::nullopt;
  IntArray out;
  for (std::size_t i = 0; i < v->size(); ++i) {
    auto n = v->at(i).as_int();
    if (!n || *n < std::numeric_limits<std::int32_t>::min() ||
        *n > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    out.Value.push_back(static_cast<std::int32_t>(*n));
  }
  return out;
}

}  // namespace Tavrix
