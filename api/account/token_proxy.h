/*
 * Receives the text member "token" that a successful `LoginAPI::Login` hands to its callback.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "api/json_field.h"
#include "engine/net/date_time.h"

namespace API {

// Sign-in result.
class TokenProxy {
 public:
  std::string token;

  static auto Fields() { return std::make_tuple(Field("token", &TokenProxy::token)); }
};

}  // namespace API
