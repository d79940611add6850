/*
 * Carries the two sign-in values for `LoginAPI::Login`, with `Fields()` naming them "username" and
 * "password" in the JSON body.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "api/json_field.h"
#include "engine/net/date_time.h"

namespace API {

// Sign-in body.
class LoginPayload {
 public:
  std::string username;
  std::string password;

  static auto Fields() {
    return std::make_tuple(Field("username", &LoginPayload::username),
                           Field("password", &LoginPayload::password));
  }
};

}  // namespace API
