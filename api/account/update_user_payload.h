#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "api/json_field.h"
#include "engine/net/date_time.h"

namespace API {

// Profile update body.
class UpdateUserPayload {
 public:
  std::string name;
  std::string phone;
  // Left out of the body when unset, so a profile save cannot blank the address on the server.
  std::optional<std::string> email;

  static auto Fields() {
    return std::make_tuple(Field("name", &UpdateUserPayload::name),
                           Field("phone", &UpdateUserPayload::phone),
                           Field("email", &UpdateUserPayload::email));
  }
};

}  // namespace API
