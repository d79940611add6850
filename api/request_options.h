#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/json.h"

namespace API {

// One request as an endpoint describes it; the transport only reads it. The HTTP method is
// not here: it follows from the operation that receives the request.
struct RequestOptions {
  std::string uri;
  // The payload record already written as a JSON object; none for a request without a body.
  std::optional<engine::Json> body;
  std::int32_t retries = 0;
  std::optional<std::int32_t> timeoutSeconds;
  bool enableDebug = false;
  // What debug lines show instead of `uri`, for endpoints whose path carries a secret.
  std::string logUri;
};

}  // namespace API
