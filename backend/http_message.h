#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend {

// One HTTP/1.1 request as the server's front reads it, and the answer a handler gives.
struct HttpRequest {
  std::string method;
  std::string path;                                          // percent-decoded, without the query
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  std::string remote_addr;
  bool keep_alive = true;

  // The header's value, or empty.
  std::string Header(std::string_view lower_name) const;
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string content_type;
};

// Reading and writing the wire format.
class HttpMessage {
 public:
  enum class Head { Incomplete, Complete, Bad, TooLarge };
  // Parses the request head in `buffer` (up to the blank line) into `request` (method, path,
  // headers, keep-alive) and `head_size`/`body_size`; Bad for what is not HTTP/1.x.
  static Head ParseHead(std::string_view buffer, std::size_t max_head, HttpRequest& request,
                        std::size_t& head_size, std::size_t& body_size);
  static std::string Serialize(const HttpResponse& response, bool keep_alive);
  static std::string ReasonPhrase(int status);
};

}  // namespace backend
