#pragma once

#include <string>
#include <string_view>

namespace backend {

// The e-mail form the server accepts: one "@", a dot-atom local part of at most 64 characters
// (RFC 5322 atom characters, so "/" and "?" are allowed), a domain of at least two labels of
// letters, digits and inner hyphens ending in a top-level label of letters, 254 at most.
class EmailAddress {
 public:
  static bool IsValid(std::string_view text);
  // The form under which accounts are found: ASCII letters in lower case.
  static std::string Normalize(std::string_view text);
};

}  // namespace backend
