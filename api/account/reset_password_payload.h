/*
 * Wraps the new password as the single JSON member "newPassword" for
 * `PasswordAPI::UpdatePassword`; the code travels separately, in the path.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "api/json_field.h"
#include "engine/net/date_time.h"

namespace API {

// Password reset body.
class ResetPasswordPayload {
 public:
  std::string newPassword;

  static auto Fields() {
    return std::make_tuple(Field("newPassword", &ResetPasswordPayload::newPassword));
  }
};

}  // namespace API
