#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "api/json_field.h"
#include "api/status_code.h"
#include "engine/net/date_time.h"

namespace API {

// What every backend error callback receives. The field names are the members of the
// backend's error body. Texts the body does not give stay empty.
class ErrorProxy {
 public:
  StatusCode statusCode = StatusCode::None;
  std::optional<engine::DateTime> timestamp;
  std::optional<std::string> path;
  std::string message;
  std::string error;

  static auto Fields() {
    return std::make_tuple(Field("statusCode", &ErrorProxy::statusCode),
                           Field("timestamp", &ErrorProxy::timestamp),
                           Field("path", &ErrorProxy::path), Field("message", &ErrorProxy::message),
                           Field("error", &ErrorProxy::error));
  }
};

}  // namespace API
