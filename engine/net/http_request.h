#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// One request as the game hands it to the HTTP client.
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  // Sent only when `has_body` is set; a POST without one goes out with an empty body.
  std::string body;
  bool has_body = false;
  std::string content_type = "application/json";
  // Added after the process-wide defaults; a header of the same name replaces the default.
  std::vector<std::pair<std::string, std::string>> headers;
  // Limit of one attempt. Zero or less means the client's default.
  int timeout_seconds = 15;
  // How many times a request that got no response at all is sent again.
  int retries = 0;
  bool debug = false;
  // What debug lines show instead of `url` when the URL itself carries something secret.
  std::string log_url;
};

}  // namespace engine
