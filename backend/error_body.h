#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "engine/json/json.h"

namespace backend {

// The JSON error body the game reads: statusCode, timestamp (ISO 8601), path, message, error.
class ErrorBody {
 public:
  static engine::Json Make(int status, std::string_view path, std::string_view message,
                           std::chrono::system_clock::time_point when);
  // "Not Found" for 404 and so on; "Error" for a status without a common name.
  static std::string_view ReasonPhrase(int status);
  // The path as error bodies and log lines show it: codes and addresses in the path are
  // replaced by a placeholder.
  static std::string RedactedPath(std::string_view path);
};

}  // namespace backend
