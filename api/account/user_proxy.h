/*
 * Describes the user record that the `UserAPI` calls deliver on success and from which `UserData`
 * is copied.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "api/json_field.h"
#include "engine/net/date_time.h"

namespace API {

// A user as the backend returns it.
class UserProxy {
 public:
  // A JSON number outside the 32-bit range is rejected, not cut down.
  std::int32_t id = 0;
  std::string name;
  std::string email;
  std::string phone;

  static auto Fields() {
    return std::make_tuple(Field("id", &UserProxy::id), Field("name", &UserProxy::name),
                           Field("email", &UserProxy::email), Field("phone", &UserProxy::phone));
  }
};

}  // namespace API
