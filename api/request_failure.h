#pragma once

#include <string>

namespace API {

// What the HTTP client reports when a request fails.
struct RequestFailure {
  int status = 0;  // 0 when no response arrived
  std::string error;
  std::string serverMessage;
  std::string responseText;
};

}  // namespace API
