#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json.h"

namespace backend {

// Reading the members of a request body and the values of its headers.
class RequestFields {
 public:
  // The body as a JSON object, or nothing.
  static std::optional<engine::Json> ParseObject(std::string_view body);
  // A text member: false when present with another type, or absent while required.
  static bool ReadText(const engine::Json& object, std::string_view name,
                       std::optional<std::string>& out, bool required);
  static std::size_t Utf8Length(std::string_view text);
  static std::string Trim(std::string_view text);
  // True when the text holds a control character (C0, DEL or C1), a NUL included.
  static bool HasControl(std::string_view text);
  // The token of an "Authorization" value: the bare token, or after a "Bearer" scheme word.
  static std::string TokenFrom(std::string_view authorization);
  // What the limits count a client by: an IPv4 address, or the /64 network of an IPv6 one
  // (one host usually holds a whole /64).
  static std::string ClientKey(std::string_view remote_address);
};

}  // namespace backend
