#pragma once

#include <string>
#include <string_view>

#include "api/error_proxy.h"
#include "api/status_code.h"

namespace API {

// What a player may read of a failed request: the server's own message when the error carries
// its answer. An error with no answer from it (no connection, a timeout, an answer that could
// not be read, an endpoint that is not there: status `Unknown`) has only the transport's
// English wording, which belongs in the error log; the screen's own message is shown instead.
inline std::string PlayerMessage(const ErrorProxy& error, std::string_view screenDefault) {
  if (error.statusCode == StatusCode::Unknown || error.message.empty())
    return std::string(screenDefault);
  return error.message;
}

}  // namespace API
