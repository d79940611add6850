#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace backend_test {

// Plain HTTP/1.1 requests to the server from a chosen loopback source address (127.0.0.2,
// 127.0.0.3, ...: the whole 127.0.0.0/8 range is this machine), one connection each, so tests
// can play several clients. Only loopback is ever dialled.
class LoopbackClient {
 public:
  struct Response {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };
  using Headers = std::vector<std::pair<std::string, std::string>>;

  LoopbackClient(std::string source, int port) : source_(std::move(source)), port_(port) {}

  std::optional<Response> Send(const std::string& method, const std::string& path,
                               const std::string& body = "", const Headers& headers = {}) const;
  // A socket connected from the source to the server, for requests sent by hand (the caller
  // closes it), or -1.
  int Connect() const;
  // What the server sends on `fd` until `enough` holds (when given) or it closes the
  // connection, waiting on the socket for 20 s at most.
  static std::string Receive(int fd, const std::function<bool(const std::string&)>& enough = {});

 private:
  std::string source_;
  int port_;
};

}  // namespace backend_test
