#pragma once

#include <cstddef>
#include <string>

namespace engine {

// How one request ended, after its retries.
struct HttpResponse {
  // The HTTP status, 0 when no response arrived.
  int status = 0;
  // A status line arrived, whether or not the body made it. Such a request is never retried.
  bool responded = false;
  // The transport's wording on failure, the status line on an HTTP error, empty on success.
  std::string error;
  // The body received, whole; empty when the transfer broke off or the body was over the cap.
  std::string body;
  int attempts = 0;

  bool ok() const { return responded && error.empty() && status < 400; }
};

}  // namespace engine
