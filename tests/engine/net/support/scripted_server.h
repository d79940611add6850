#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace net_test {

struct RecordedRequest {
  std::string method;
  std::string path;                            // as the server decoded it
  std::string target;                          // as it arrived on the wire
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  bool has(const std::string& header) const { return headers.count(header) > 0; }
  std::string header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

struct ScriptedResponse {
  ScriptedResponse() = default;
  ScriptedResponse(int status_, std::string body_, std::string content_type_ = "application/json")
      : status(status_), body(std::move(body_)), content_type(std::move(content_type_)) {}

  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
};

// A loopback HTTP server whose every answer comes from a function of the test, and which
// records every request it got.
class ScriptedServer {
 public:
  using Script = std::function<ScriptedResponse(const RecordedRequest&)>;

  explicit ScriptedServer(Script script);
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  std::string url() const;
  void set_script(Script script);
  std::vector<RecordedRequest> requests() const;
  std::size_t request_count() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace net_test
