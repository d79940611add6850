/*
 * Helpers for transport tests: a collector for callback results and a builder for request options.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "api/account/user_proxy.h"
#include "api/error_proxy.h"
#include "api/request_options.h"

namespace api_test {

// What the two callbacks of one operation received.
struct Outcome {
  std::vector<API::UserProxy> results;
  std::vector<API::ErrorProxy> errors;
  // Counts both kinds together, so 1 means that exactly one callback ran, whichever it was.
  int calls() const { return static_cast<int>(results.size() + errors.size()); }
};

inline API::RequestOptions Options(const std::string& uri, int timeout_seconds = 15) {
  API::RequestOptions options;
  options.uri = uri;
  // One retry allows two attempts in total.
  options.retries = 1;
  options.timeoutSeconds = timeout_seconds;
  return options;
}

}  // namespace api_test
