/*
 * Receives the answer to `PasswordAPI::SendCode`: whether the mail was sent and an optional expiry
 * time.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "api/json_field.h"
#include "engine/net/date_time.h"

namespace API {

// Result of the recovery e-mail request.
class SendEmailProxy {
 public:
  bool isEmailSent = false;
  // Read from ISO 8601 text; text that does not parse makes the record unreadable.
  std::optional<engine::DateTime> expiresAt;

  static auto Fields() {
    return std::make_tuple(Field("isEmailSent", &SendEmailProxy::isEmailSent),
                           Field("expiresAt", &SendEmailProxy::expiresAt));
  }
};

}  // namespace API
