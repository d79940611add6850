/*
 * Reads an integer under "Value" and gives nothing when it is missing or does not fit 32 bits.
 */
#include "foundation/int.h"

#include <limits>

namespace Tavrix {

std::optional<Int> Int::FromJson(const engine::Json& json) {
  const engine::Json* v = json.find("Value");
  auto i = v ? v->as_int() : std::nullopt;
  // Checked before the cast: 3000000000 is refused instead of being changed into another number.
  if (!i || *i < std::numeric_limits<std::int32_t>::min() ||
      *i > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  Int out;
  out.Value = static_cast<std::int32_t>(*i);
  return out;
}

}  // namespace Tavrix
