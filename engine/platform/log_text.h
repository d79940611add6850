#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Outside text (a key, a path) made safe for one log line: control characters become '?', so a
// crafted name cannot forge extra lines, and long text is cut to `max_bytes` with "...".
std::string log_text(std::string_view text, std::size_t max_bytes = 120);

}  // namespace engine
