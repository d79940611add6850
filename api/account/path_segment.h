#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace API {

// One path segment made from outside input (an e-mail, a code).
class PathSegment {
 public:
  // Percent-encodes by RFC 3986: unreserved characters and "@" stay, every other byte becomes
  // %XX, so "/", "?", "#" or "%" cannot change the path. Empty, "." and ".." give nothing:
  // a client or server would collapse them into another path.
  static std::optional<std::string> Encode(std::string_view text);
};

}  // namespace API
