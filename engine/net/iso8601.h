#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/net/date_time.h"

namespace engine {

// Reads "YYYY-MM-DDThh:mm[:ss[.fff...]][Z|+hh:mm|-hh:mm|+hhmm|+hh]"; 't', 'z' and a space for
// the separator are accepted too, and a text without an offset is taken as UTC. A date alone
// means its midnight. Anything else, including out-of-range fields such as February 30th,
// gives nothing.
std::optional<DateTime> parse_iso8601(std::string_view text);

// Writes "YYYY-MM-DDThh:mm:ss.fffZ".
std::string format_iso8601(DateTime time);

}  // namespace engine
