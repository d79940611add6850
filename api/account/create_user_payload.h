/*
 * Holds the values a new account is created with and pairs each with its JSON member name in
 * `Fields()`, the list `JsonRecord` uses to write the body of `UserAPI::CreateOne`.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "api/json_field.h"
#include "engine/net/date_time.h"

namespace API {

// Registration body.
class CreateUserPayload {
 public:
  std::string name;
  std::string phone;
  std::string email;
  std::string password;
  bool hasAcceptedTerms = false;

  static auto Fields() {
    return std::make_tuple(
        Field("name", &CreateUserPayload::name), Field("phone", &CreateUserPayload::phone),
        Field("email", &CreateUserPayload::email), Field("password", &CreateUserPayload::password),
        Field("hasAcceptedTerms", &CreateUserPayload::hasAcceptedTerms));
  }
};

}  // namespace API
